// One ordered log of what a gauge's module did, each record typed and naming the gauge that
// made the call: service calls, key events, event routine calls, message boxes, window
// look-ups, text drawn, file opens, calls failed on purpose and refused thread starts.
//
// Input: records as they happen (add), in the order they happen. Output: the whole log in
// order (entries, with line() for the log file), and every record of one type in order
// (all<Record>()), the views the host's accessors hand out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "intercept_records.h"

namespace panelhost {

enum class CallKind {
    Service,
    KeyEvent,
    Event,
    MessageBox,
    FindWindow,
    TextOut,
    FileOpen,
    InjectedFailure,
    ThreadStart,
};

// One entry of the log: the record is the `index`th of its kind.
struct LoggedCall {
    CallKind kind;
    size_t index;
    std::string gauge;  // "module!gauge name"
};

class CallLog {
public:
    // The gauge that records added from now on name.
    void setGauge(const std::string& gauge) { gauge_ = gauge; }
    // Every record added is also added to `other` (a panel's log of all its gauges), or to
    // nothing when null.
    void mirrorTo(CallLog* other) { mirror_ = other; }

    // Appends a record; answers its index among the records of its kind.
    template <typename Record>
    size_t add(Record record) {
        return addFor(gauge_, std::move(record));
    }
    // An event routine call, added before the routine runs so that it stands before the calls
    // it makes; its result is set once the routine has returned.
    size_t startEvent(uint32_t code);
    void finishEvent(size_t index, uint32_t result);

    const std::vector<LoggedCall>& entries() const { return order_; }
    template <typename Record>
    const std::vector<Record>& all() const {
        return std::get<std::vector<Record>>(stores_);
    }
    // The line the log file shows for an entry; "" for an entry it leaves out (a key event,
    // which its SendKeyEvent line shows already).
    std::string line(const LoggedCall& entry) const;
    // Every line of the log, in order, each ending in a line feed.
    std::string text() const;

    void clear();

private:
    template <typename Record>
    static constexpr CallKind kindOf();

    template <typename Record>
    size_t addFor(const std::string& gauge, Record record) {
        auto& store = std::get<std::vector<Record>>(stores_);
        store.push_back(std::move(record));
        order_.push_back(LoggedCall{kindOf<Record>(), store.size() - 1, gauge});
        if (mirror_) mirror_->addFor(gauge, store.back());
        return store.size() - 1;
    }

    std::string gauge_;
    CallLog* mirror_ = nullptr;
    std::vector<LoggedCall> order_;
    std::tuple<std::vector<ServiceCall>, std::vector<KeyEvent>, std::vector<EventCall>,
               std::vector<MessageBoxCall>, std::vector<FindWindowCall>, std::vector<TextOutCall>,
               std::vector<FileOpenRecord>, std::vector<InjectedFailure>,
               std::vector<ThreadStartCall>>
        stores_;
    std::vector<size_t> mirroredEvents_;  // by event index: its index in the mirror
};

template <typename Record>
constexpr CallKind CallLog::kindOf() {
    if constexpr (std::is_same_v<Record, ServiceCall>) return CallKind::Service;
    if constexpr (std::is_same_v<Record, KeyEvent>) return CallKind::KeyEvent;
    if constexpr (std::is_same_v<Record, EventCall>) return CallKind::Event;
    if constexpr (std::is_same_v<Record, MessageBoxCall>) return CallKind::MessageBox;
    if constexpr (std::is_same_v<Record, FindWindowCall>) return CallKind::FindWindow;
    if constexpr (std::is_same_v<Record, TextOutCall>) return CallKind::TextOut;
    if constexpr (std::is_same_v<Record, FileOpenRecord>) return CallKind::FileOpen;
    if constexpr (std::is_same_v<Record, InjectedFailure>) return CallKind::InjectedFailure;
    return CallKind::ThreadStart;
}

}  // namespace panelhost

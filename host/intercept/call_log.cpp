/*
 * Keeps the typed stores and the order list in step, and turns them into the log's text.
 * startEvent books an event before its routine runs, and finishEvent later fills in the result,
 * both here and in the mirror at the event index remembered for it. line() renders one entry and
 * text() joins every non-empty line. clear() empties the order, every store and the mirror index
 * map together; the gauge name and the mirror pointer stay set.
 */
#include "call_log.h"

#include "hex_text.h"

namespace panelhost {

size_t CallLog::startEvent(uint32_t code) {
    // The number of service calls logged before this event, kept in the event record.
    const size_t servicesBefore = all<ServiceCall>().size();
    const size_t index = add(EventCall{code, 0, servicesBefore});
    mirroredEvents_.resize(index + 1);
    // add() has already copied the record into the mirror, so the mirror's newest event is this
    // one. Without a mirror, the resized slot stays 0 and is never read.
    if (mirror_) mirroredEvents_[index] = mirror_->all<EventCall>().size() - 1;
    return index;
}

void CallLog::finishEvent(size_t index, uint32_t result) {
    auto& events = std::get<std::vector<EventCall>>(stores_);
    // An index past the events, for example one from before clear(), is ignored.
    if (index >= events.size()) return;
    events[index].result = result;
    if (mirror_ && index < mirroredEvents_.size()) {
        auto& mirrored = std::get<std::vector<EventCall>>(mirror_->stores_);
        // The mirror may have been cleared since the event started, so the remembered index is
        // checked against its current size.
        if (mirroredEvents_[index] < mirrored.size())
            mirrored[mirroredEvents_[index]].result = result;
    }
}

std::string CallLog::line(const LoggedCall& entry) const {
    switch (entry.kind) {
        case CallKind::Service: {
            const ServiceCall& call = all<ServiceCall>()[entry.index];
            // Calls the host made itself are told apart by a "host:" prefix; each argument
            // follows, separated by a space and shown in hex.
            std::string text = (call.byHost ? "host:" : "") + call.service;
            for (uint32_t arg : call.args) text += " " + hex(arg);
            return text;
        }
        case CallKind::KeyEvent:
            // An empty line here makes text() drop key events from the file.
            return "";
        case CallKind::Event: {
            const EventCall& call = all<EventCall>()[entry.index];
            return "host:Event " + hex(call.code) + " -> " + hex(call.result);
        }
        case CallKind::MessageBox: {
            const MessageBoxCall& box = all<MessageBoxCall>()[entry.index];
            return "message box \"" + box.caption + "\": " + box.text;
        }
        case CallKind::FindWindow: {
            const FindWindowCall& call = all<FindWindowCall>()[entry.index];
            return "FindWindowA \"" + call.className + "\" \"" + call.windowName + "\"" +
                   (call.failed ? " failed on purpose" : "");
        }
        case CallKind::TextOut: {
            const TextOutCall& call = all<TextOutCall>()[entry.index];
            return "TextOutA " + std::to_string(call.x) + "," + std::to_string(call.y) + " \"" +
                   call.text + "\" colour " + hex(call.colour);
        }
        case CallKind::FileOpen: {
            const FileOpenRecord& open = all<FileOpenRecord>()[entry.index];
            return "file: " + open.routine + " \"" + open.path + "\" " + open.mode +
                   ", full path \"" + open.fullPath +
                   "\": " + (open.succeeded ? "opened" : "not opened");
        }
        case CallKind::InjectedFailure: {
            const InjectedFailure& failure = all<InjectedFailure>()[entry.index];
            return "failed on purpose: " + failure.routine + ", call " +
                   std::to_string(failure.callNumber);
        }
        case CallKind::ThreadStart:
            return "thread start refused: " + all<ThreadStartCall>()[entry.index].routine;
    }
    // Reached only for a value outside the listed kinds.
    return "";
}

std::string CallLog::text() const {
    std::string text;
    for (const LoggedCall& entry : order_) {
        const std::string shown = line(entry);
        if (!shown.empty()) text += shown + "\n";
    }
    return text;
}

void CallLog::clear() {
    order_.clear();
    // The fold clears each vector in the tuple, so a record type added to stores_ is cleared
    // without any change here.
    std::apply([](auto&... stores) { (stores.clear(), ...); }, stores_);
    mirroredEvents_.clear();
}

}  // namespace panelhost

// A host error: what kind of wrong the host saw, and the details as a line for people. Reports
// sort errors by their kind, never by their text.
#pragma once

#include <string>

namespace panelhost {

enum class HostErrorKind {
    TextOverrun,        // a text routine wrote past its buffer or changed its text pointer
    MissingTerminator,  // a text routine left no terminator in its buffer
    RecordWrite,        // the module wrote host records it must leave alone (traffic world)
    GdiMisuse,          // a GDI object deleted twice, with the wrong routine, not the module's
                        // own, or while selected
    ThreadStart,        // the module tried to start a thread
    Other,              // pictures, mouse lists, service slots, traffic calls ...
};

struct HostError {
    HostErrorKind kind;
    std::string text;
};

}  // namespace panelhost

// The host's panel services: the routines behind the slots of the service table. Each logs
// its call with the arguments as pushed, then acts on the host whose module is loaded.
#include <string>
#include <utility>

#include "host_state.h"

namespace panelhost {
namespace {

using Impl = PanelHost::Impl;

uint32_t word(const void* pointer) { return reinterpret_cast<uint32_t>(pointer); }

// A mouse list is read up to its AreaEnd entry; a longer one has lost its end.
constexpr int MaxMouseAreas = 1024;

void PANEL_CALL queryElements(ElementHeader* root) {
    Impl* s = activeImpl();
    if (!s) return;
    s->log("QueryElements", {word(root)});
}

void PANEL_CALL installElements(ElementHeader* root, HINSTANCE resource) {
    Impl* s = activeImpl();
    if (!s) return;
    s->log("InstallElements", {word(root), word(resource)});
    s->installElements(root, resource);
}

void PANEL_CALL initializeElements(ElementHeader* root) {
    Impl* s = activeImpl();
    if (!s) return;
    s->log("InitializeElements", {word(root)});
}

void PANEL_CALL updateElements(ElementHeader* root) {
    Impl* s = activeImpl();
    if (!s) return;
    s->log("UpdateElements", {word(root)});
    s->updateElements(root);
}

void PANEL_CALL generateElements(ElementHeader* root, uint32_t phase) {
    Impl* s = activeImpl();
    if (!s) return;
    s->log("GenerateElements", {word(root), phase});
}

void PANEL_CALL plotElements(ElementHeader* root) {
    Impl* s = activeImpl();
    if (!s) return;
    s->log("PlotElements", {word(root)});
    s->plotElements(root);
}

void PANEL_CALL killElements(ElementHeader* root) {
    Impl* s = activeImpl();
    if (!s) return;
    s->log("KillElements", {word(root)});
    s->killElements(root);
}

void PANEL_CALL installMouseAreas(MouseArea* list, GaugeHeader* header, int32_t* extent) {
    Impl* s = activeImpl();
    if (!s) return;
    s->installMouseAreas(list, header, extent, false);
}

void PANEL_CALL registerMouseAreas(MouseArea* list, GaugeHeader* header) {
    Impl* s = activeImpl();
    if (!s) return;
    s->registerMouseAreas(list, header, false);
}

void PANEL_CALL unregisterMouseAreas(MouseArea* list, GaugeHeader* header) {
    Impl* s = activeImpl();
    if (!s) return;
    s->unregisterMouseAreas(list, header, false);
}

void PANEL_CALL sendKeyEvent(uint32_t keyEvent, uint32_t parameter) {
    Impl* s = activeImpl();
    if (!s) return;
    s->log("SendKeyEvent", {keyEvent, parameter});
    s->callLog.add(KeyEvent{keyEvent, parameter});
    if (TrafficWorld* world = s->world()) world->onKeyEvent(keyEvent, parameter);
}

// Marks a record as bound by the host; modules never look at the word.
constexpr uint32_t BoundLink = 1;

// Logs a variable service and brings the record's value up to date from the variable store;
// returns false (after noting the error) for a null record.
bool refreshVariable(Impl& s, const char* service, HostVariable* variable) {
    s.log(service, {word(variable)});
    if (!variable) {
        s.error(std::string(service) + " with a null record");
        return false;
    }
    variable->previousValue = variable->value;
    variable->value = s.variable(variable->varId);
    return true;
}

void PANEL_CALL initializeVariable(HostVariable* variable) {
    Impl* s = activeImpl();
    if (!s || !refreshVariable(*s, "InitializeVariable", variable)) return;
    s->boundVariables.insert(variable->varId);
    variable->varLink = BoundLink;
}

void PANEL_CALL lookupVariable(HostVariable* variable) {
    Impl* s = activeImpl();
    if (s) refreshVariable(*s, "LookupVariable", variable);
}

// The routine behind every slot that no module may call. Its arguments are unknown, so it can
// pop none: the call is recorded as a host error for the test to see.
template <int Slot>
void PANEL_CALL unexpectedService() {
    Impl* s = activeImpl();
    if (!s) return;
    s->log(("UnusedSlot" + std::to_string(Slot)).c_str(), {});
    s->error("the module called service slot " + std::to_string(Slot) + ", which no module uses");
}

template <size_t... Slots>
void fillUnexpected(void** table, std::index_sequence<Slots...>) {
    ((table[Slots] = reinterpret_cast<void*>(&unexpectedService<static_cast<int>(Slots)>)), ...);
}

}  // namespace

void fillServiceTable(PanelServices& table) {
    static_assert(sizeof(PanelServices) == 41 * sizeof(void*));
    fillUnexpected(reinterpret_cast<void**>(&table), std::make_index_sequence<41>());
    table.QueryElements = &queryElements;
    table.InstallElements = &installElements;
    table.InitializeElements = &initializeElements;
    table.UpdateElements = &updateElements;
    table.GenerateElements = &generateElements;
    table.PlotElements = &plotElements;
    table.KillElements = &killElements;
    table.InstallMouseAreas = &installMouseAreas;
    table.RegisterMouseAreas = &registerMouseAreas;
    table.UnregisterMouseAreas = &unregisterMouseAreas;
    table.SendKeyEvent = &sendKeyEvent;
    table.InitializeVariable = &initializeVariable;
    table.LookupVariable = &lookupVariable;
}

void PanelHost::Impl::installMouseAreas(MouseArea* list, GaugeHeader* header, int32_t* extent,
                                        bool byHost) {
    log("InstallMouseAreas", {word(list), word(header), word(extent)}, byHost);
    if (!list) {
        error("InstallMouseAreas with a null mouse list");
        return;
    }
    if (!extent) {
        error("InstallMouseAreas without the gauge's extent");
        return;
    }
    if (list[0].areaType != AreaGauge)
        error("mouse list does not start with its whole-gauge entry");
    bool ended = false;
    for (int i = 0; i < MaxMouseAreas && !ended; ++i) ended = list[i].areaType == AreaEnd;
    if (!ended) {
        error("mouse list has no end entry within " + std::to_string(MaxMouseAreas) + " entries");
        return;
    }
    mouseList = list;
    mouseRegistered = false;
    extentWidth = extent[0];
    extentHeight = extent[1];
}

void PanelHost::Impl::registerMouseAreas(MouseArea* list, GaugeHeader* header, bool byHost) {
    log("RegisterMouseAreas", {word(list), word(header)}, byHost);
    if (!list || list != mouseList) {
        error("RegisterMouseAreas of a mouse list that was not installed");
        return;
    }
    mouseRegistered = true;
}

void PanelHost::Impl::unregisterMouseAreas(MouseArea* list, GaugeHeader* header, bool byHost) {
    log("UnregisterMouseAreas", {word(list), word(header)}, byHost);
    if (!list || list != mouseList) {
        error("UnregisterMouseAreas of a mouse list that was not installed");
        return;
    }
    mouseRegistered = false;
}

}  // namespace panelhost

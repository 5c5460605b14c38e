// The host's panel service table, reached through the `services` word of the module's
// ImportTable. It is a row of routine addresses; slot n lies at byte offset 4·n. Only the slots
// named here are used; the others are kept as reserved words so that every slot keeps its place.
#pragma once

#include "gauge_records.h"

#pragma pack(push, 4)

struct PanelServices {
    void* reserved0[24];
    void(PANEL_CALL* QueryElements)(ElementHeader* root);                        // 24
    void(PANEL_CALL* InstallElements)(ElementHeader* root, HINSTANCE resource);  // 25
    void(PANEL_CALL* InitializeElements)(ElementHeader* root);                   // 26
    void(PANEL_CALL* UpdateElements)(ElementHeader* root);                       // 27
    void(PANEL_CALL* GenerateElements)(ElementHeader* root, uint32_t phase);     // 28
    void(PANEL_CALL* PlotElements)(ElementHeader* root);                         // 29
    void* reserved30;
    void(PANEL_CALL* KillElements)(ElementHeader* root);  // 31
    void(PANEL_CALL* InstallMouseAreas)(MouseArea* list, GaugeHeader* header,
                                        int32_t* widthAndHeight);                  // 32
    void(PANEL_CALL* RegisterMouseAreas)(MouseArea* list, GaugeHeader* header);    // 33
    void(PANEL_CALL* UnregisterMouseAreas)(MouseArea* list, GaugeHeader* header);  // 34
    void* reserved35;
    void(PANEL_CALL* SendKeyEvent)(uint32_t keyEvent, uint32_t parameter);  // 36
    void* reserved37;
    void(PANEL_CALL* InitializeVariable)(HostVariable* variable);  // 38
    void* reserved39;
    void(PANEL_CALL* LookupVariable)(HostVariable* variable);  // 40
};
static_assert(offsetof(PanelServices, QueryElements) == 4 * 24);
static_assert(offsetof(PanelServices, InstallElements) == 4 * 25);
static_assert(offsetof(PanelServices, InitializeElements) == 4 * 26);
static_assert(offsetof(PanelServices, UpdateElements) == 4 * 27);
static_assert(offsetof(PanelServices, GenerateElements) == 4 * 28);
static_assert(offsetof(PanelServices, PlotElements) == 4 * 29);
static_assert(offsetof(PanelServices, KillElements) == 4 * 31);
static_assert(offsetof(PanelServices, InstallMouseAreas) == 4 * 32);
static_assert(offsetof(PanelServices, RegisterMouseAreas) == 4 * 33);
static_assert(offsetof(PanelServices, UnregisterMouseAreas) == 4 * 34);
static_assert(offsetof(PanelServices, SendKeyEvent) == 4 * 36);
static_assert(offsetof(PanelServices, InitializeVariable) == 4 * 38);
static_assert(offsetof(PanelServices, LookupVariable) == 4 * 40);
static_assert(sizeof(PanelServices) == 4 * 41);

// The words the host keeps just before its service table, which the traffic map reads to reach
// the host's traffic records. The host allocates this block and hands out `table`'s address.
struct PanelServicesBlock {
    uint32_t wordMinus48;  // table - 48
    uint32_t wordMinus44;  // table - 44
    uint32_t reservedMinus40[3];
    uint32_t wordMinus28;  // table - 28
    uint32_t reservedMinus24[6];
    PanelServices table;
};
static_assert(offsetof(PanelServicesBlock, table) - offsetof(PanelServicesBlock, wordMinus48) ==
              48);
static_assert(offsetof(PanelServicesBlock, table) - offsetof(PanelServicesBlock, wordMinus44) ==
              44);
static_assert(offsetof(PanelServicesBlock, table) - offsetof(PanelServicesBlock, wordMinus28) ==
              28);

#pragma pack(pop)

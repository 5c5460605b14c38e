// The fixture every traffic-map module test shares: vistrak.gau loaded into the panel host with
// a traffic world played from a scenario, run in a fresh temporary current folder (where the
// gauge writes its dump file), with helpers for the host's order of routines, drawings and
// clicks. Its tear-down fails the test on any error the host recorded.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gauge_records.h"
#include "module_test.h"
#include "panel_host.h"
#include "scenario.h"
#include "scenario_world.h"
#include "temporary_folder.h"

namespace vistraktest {

// A scenario with the user's aircraft alone, at 0 N 0 E on 122.800 MHz.
inline panelhost::Scenario emptySkies() {
    panelhost::Scenario scenario;
    scenario.user.ident = "USER";
    scenario.user.comMhz = 122.8;
    return scenario;
}

// A scenario with `count` aircraft in a row north of the user, idents "AC0001" on.
inline panelhost::Scenario skiesWith(int count) {
    panelhost::Scenario scenario = emptySkies();
    for (int i = 0; i < count; ++i) {
        panelhost::Aircraft aircraft;
        char ident[16];
        std::snprintf(ident, sizeof ident, "AC%04d", i + 1);
        aircraft.ident = ident;
        aircraft.name = std::string("Aircraft ") + ident;
        aircraft.type = "B738";
        aircraft.latitudeDeg = 0.01 * (i % 100 + 1);
        aircraft.longitudeDeg = 0.01 * (i / 100);
        aircraft.altitudeFt = 1000.0 + i;
        aircraft.comMhz = 118.0 + 0.025 * (i % 40);
        aircraft.flightPlan.legCodes = {"EGLL", "EHAM"};
        aircraft.flightPlan.currentLeg = 1;
        scenario.aircraft.push_back(aircraft);
    }
    return scenario;
}

// The element chain below the root, the root first.
inline std::vector<ElementHeader*> chainOf(GaugeHeader* gauge) {
    std::vector<ElementHeader*> chain;
    ElementHeader* element = gauge->rootList[0];
    while (element != nullptr && chain.size() < 64) {
        chain.push_back(element);
        element = element->children ? element->children[0] : nullptr;
    }
    return chain;
}

inline std::string textOf(const ElementHeader* element) {
    const auto* string = reinterpret_cast<const StringElement*>(element);
    return string->text ? std::string(string->text) : std::string("<no buffer>");
}

// Gauge pixels inside each key (the keys' rectangles are those of the gauge's mouse list).
struct GaugePoint {
    int x;
    int y;
};
constexpr GaugePoint RangeDownKey{8, 340};
constexpr GaugePoint RangeUpKey{32, 340};
constexpr GaugePoint JumpKey{70, 329};
constexpr GaugePoint FollowKey{70, 342};
constexpr GaugePoint PposKey{110, 336};
constexpr GaugePoint ShowOnGroundLamp{205, 328};
constexpr GaugePoint ShowDisabledLamp{205, 336};
constexpr GaugePoint ShowOnlyIdLamp{205, 344};
constexpr GaugePoint MapNorthLamp{266, 328};
constexpr GaugePoint AutoTuneLamp{266, 336};
constexpr GaugePoint AcOnFrequencyLamp{266, 344};

// Places of the chain below the root.
enum ChainPlace : size_t {
    PlaceFace = 0,
    PlaceMap = 1,
    PlaceLine1 = 2,
    PlaceLine2 = 3,
    PlaceLine3 = 4,
    PlaceJumpCaption = 5,
    PlaceFollowCaption = 6,
    PlacePposCaption = 7,
};

// The map of a 280 x 280 surface: centre and scale radius.
constexpr int MapCentreX = 140;
constexpr int MapCentreY = 146;
constexpr int MapScaleRadius = 140;
constexpr int MapButtonTop = 11;  // the map's mouse area starts at gauge row 11

// The user alone at 50 N 0 E, heading north, COM 122.8; no motion.
inline panelhost::Scenario quietScenario() {
    panelhost::Scenario scenario;
    scenario.user.ident = "USER";
    scenario.user.name = "User aircraft";
    scenario.user.latitudeDeg = 50.0;
    scenario.user.longitudeDeg = 0.0;
    scenario.user.altitudeFt = 3000.0;
    scenario.user.comMhz = 122.8;
    scenario.motion = false;
    return scenario;
}

// An active airborne aircraft at a place, flying north at 250 kt on 121.5 MHz, EGLL to EHAM.
inline panelhost::Aircraft aircraftAt(const std::string& ident, double latitudeDeg,
                                      double longitudeDeg) {
    panelhost::Aircraft a;
    a.ident = ident;
    a.name = ident + " name";
    a.type = "B738";
    a.info1 = "info1";
    a.info2 = "info2";
    a.latitudeDeg = latitudeDeg;
    a.longitudeDeg = longitudeDeg;
    a.altitudeFt = 5000.0;
    a.speedKt = 250.0;
    a.labelSpeedKt = 250.0;
    a.comMhz = 121.5;
    a.flightPlan.legCodes = {"EGLL", "EHAM"};
    a.flightPlan.currentLeg = 1;
    return a;
}

// Where the gauge writes its dump, relative to the current folder.
constexpr char DumpFolder[] = "modules";
constexpr char DumpFile[] = "modules\\AI.ck0";

class TrafficMapTest : public moduletest::ModuleTest {
protected:
    // Every test runs in a fresh current folder; it has the dump's modules folder unless a
    // test removes it before the gauge's set-up.
    void SetUp() override { ASSERT_TRUE(folder.makeFolder(DumpFolder)); }

    // Loads vistrak.gau with a traffic world played from the scenario.
    void load(const panelhost::Scenario& scenario) {
        loadVistrak(std::make_unique<panelhost::ScenarioWorld>(scenario));
    }

    // Loads vistrak.gau without a traffic world: the words before the service table stay 0.
    void loadWithoutWorld() { loadVistrak(nullptr); }

    panelhost::ScenarioWorld& world() { return *scenarioWorld(); }

    // The host's order up to the gauge's first event: start, query, install, initialise.
    void installWithoutEvents() {
        host.moduleStart();
        host.query();
        host.install();
        host.initialize();
    }

    // Loads vistrak.gau in a world made from the scenario and installs the gauge as the host
    // does (start, query, install, initialise, the two set-up events).
    void start(const panelhost::Scenario& scenario) {
        load(scenario);
        host.moduleStart();
        host.installGauge();
    }

    // Drawing cycles: event 10, update, generate, draw.
    void cycles(int count = 1) {
        for (int i = 0; i < count; ++i) host.cycle();
    }

    void press(const GaugePoint& key) {
        ASSERT_TRUE(host.click(key.x, key.y)) << "no key at " << key.x << "," << key.y;
    }

    // A click on the map at a gauge pixel.
    void clickMap(int x, int y) { ASSERT_TRUE(host.click(x, y)) << "map click " << x << "," << y; }

    // Edits the world's scenario and lays the host's records out again.
    template <typename Edit>
    void editWorld(Edit edit) {
        edit(world().scenario());
        std::string error;
        ASSERT_TRUE(world().rebuild(error)) << error;
    }

    // The dump file as the last set-up wrote it ("" when there is none).
    std::string dump() const {
        std::string bytes;
        return folder.read(DumpFile, bytes) ? bytes : std::string();
    }

    std::string text(size_t place) const { return textOf(chain.at(place)); }

    StaticImageElement800* mapArea() { return reinterpret_cast<StaticImageElement800*>(chain[1]); }

    int countCalls(const std::string& service) const {
        const std::vector<std::string> names = host.callNames();
        return static_cast<int>(std::count(names.begin(), names.end(), service));
    }

    // varIds of the records passed to InitializeVariable, in call order.
    std::vector<uint32_t> initializedVariableIds() const {
        std::vector<uint32_t> ids;
        for (const panelhost::ServiceCall& call : host.calls())
            if (call.service == "InitializeVariable")
                ids.push_back(reinterpret_cast<const HostVariable*>(call.args.at(0))->varId);
        return ids;
    }

    int liveObjectsOfType(const std::string& type) const {
        int live = 0;
        for (const panelhost::GdiObjectRecord& object : host.gdiObjects())
            if (object.type == type && !object.createdBy.empty() && object.deletes == 0) ++live;
        return live;
    }

    // The gauge's current folder, where it writes its dump.
    moduletest::TemporaryFolder folder{moduletest::TemporaryFolder::AsCurrentFolder,
                                       "vistrak-test"};
    std::vector<ElementHeader*> chain;

private:
    void loadVistrak(std::unique_ptr<panelhost::ScenarioWorld> world) {
        ASSERT_NO_FATAL_FAILURE(loadModule(moduletest::modulePath("vistrak"), std::move(world)));
        chain = chainOf(host.gauge());
        ASSERT_EQ(chain.size(), 17u);
    }
};

}  // namespace vistraktest

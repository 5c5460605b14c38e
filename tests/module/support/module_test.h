// The fixture every module test shares: a panel host, a module loaded into it, and a tear-down
// that takes the gauge through the rest of its life (event 13 and kill, moduleStop, unload) and
// then fails the test on anything the host recorded as wrong: host errors (text guard bytes,
// GDI misuse, calls of unused service slots, thread starts, traffic-world records written), GDI
// objects the module made and never deleted, and traffic-world records the module damaged. A test
// that provokes one of these on purpose says so first (expectHostError, expectLiveGdiObjects).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "panel_host.h"
#include "scenario_world.h"

namespace moduletest {

// A built gauge module by its name without ".gau": "vistrak", "varimon", ...
inline std::string modulePath(const std::string& module) {
    return std::string(MODULE_DIR) + "/" + module + ".gau";
}

// Every gauge module the build made, in the build's order.
inline std::vector<std::string> builtModules() {
    std::vector<std::string> names;
    std::istringstream list(BUILT_MODULES);
    for (std::string name; std::getline(list, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline bool anyContains(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& text) { return contains(text, part); });
}

// One text per line, for failure messages.
inline std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += text + "\n";
    return all;
}

class ModuleTest : public ::testing::Test {
protected:
    // Loads a module (a path; modulePath() names a built one) with an optional traffic world.
    // Wrap in ASSERT_NO_FATAL_FAILURE where the test cannot go on without the module.
    void loadModule(const std::string& path,
                    std::unique_ptr<panelhost::ScenarioWorld> world = nullptr) {
        world_ = world.get();
        if (world) host.setTrafficWorld(std::move(world));
        std::string error;
        ASSERT_TRUE(host.load(path, error)) << error;
    }

    // The world given to loadModule, or null.
    panelhost::ScenarioWorld* scenarioWorld() { return world_; }

    // The test provokes a host error (or a traffic-world fault) whose text holds `part`: the
    // tear-down fails when no host error holds it, and accepts every error that does.
    void expectHostError(const std::string& part) { expectedErrors_.push_back(part); }

    // The test leaves `count` GDI objects alive on purpose.
    void expectLiveGdiObjects(int count) { expectedLiveObjects_ = count; }

    void TearDown() override {
        // What the test's last step wrote is checked here; the events that follow check again.
        if (world_ != nullptr && host.loaded())
            for (const std::string& fault : world_->checkRecords())
                if (!expected(fault)) ADD_FAILURE() << "traffic world: " << fault;
        host.killGauge();
        host.unload();
        for (const std::string& error : host.errors())
            if (!expected(error)) ADD_FAILURE() << "host error: " << error;
        for (const std::string& part : expectedErrors_)
            if (!anyContains(host.errors(), part))
                ADD_FAILURE() << "expected a host error with \"" << part << "\"; the host has:\n"
                              << joined(host.errors());
        if (host.liveGdiObjects() != expectedLiveObjects_) {
            std::string alive;
            for (const panelhost::GdiObjectRecord& object : host.gdiObjects())
                if (!object.createdBy.empty() && object.deletes == 0)
                    alive += " " + object.type + " from " + object.createdBy + ";";
            ADD_FAILURE() << host.liveGdiObjects() << " GDI objects alive after unload, "
                          << expectedLiveObjects_ << " expected:" << alive;
        }
    }

    panelhost::PanelHost host;

private:
    bool expected(const std::string& error) const {
        return std::any_of(expectedErrors_.begin(), expectedErrors_.end(),
                           [&](const std::string& part) { return contains(error, part); });
    }

    panelhost::ScenarioWorld* world_ = nullptr;
    std::vector<std::string> expectedErrors_;
    int expectedLiveObjects_ = 0;
};

}  // namespace moduletest

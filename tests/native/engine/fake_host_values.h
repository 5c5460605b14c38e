// A table of host variable values for the engine readings, recording every refresh by id.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine_readings.h"

class FakeHostValues final : public varimon::HostValues {
public:
    // Sets the value of a host variable by id; unset variables read 0.
    FakeHostValues& set(uint32_t id, double value) {
        values_[id] = value;
        return *this;
    }

    double engineCount() override { return refresh(varimon::EngineCountVariableId); }
    double engineVariable(varimon::EngineVariable variable, int engine) override {
        return refresh(varimon::engineVariableId(variable, engine));
    }

    // Ids refreshed since the last clear, in order.
    const std::vector<uint32_t>& refreshed() const { return refreshed_; }
    void clearRefreshed() { refreshed_.clear(); }

private:
    double refresh(uint32_t id) {
        refreshed_.push_back(id);
        const auto found = values_.find(id);
        return found == values_.end() ? 0.0 : found->second;
    }

    std::map<uint32_t, double> values_;
    std::vector<uint32_t> refreshed_;
};

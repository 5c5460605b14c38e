// The placements' write plans carried out over a small model of the host's records: the user's
// position words and state block, the selected aircraft's state block and the saved copies,
// each filled with its own byte pattern so that every byte written shows where it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "fake_traffic_source.h"
#include "placement.h"
#include "traffic_record_maker.h"

namespace {

namespace layout = hostlayout;
using vistrak::MapState;
using vistrak::PlacementAccess;
using vistrak::PlacementArea;
using vistrak::PlacementKey;
using vistrak::PlacementPlan;

// The user's block and the aircraft's block have the same size, so every hostlayout offset applies
// to both.
constexpr size_t StateSize = layout::StateBlockSize;

// Seed plus seven times the index, wrapping at 256; the three seeds used differ by non-zero
// amounts, so at every offset the patterns differ and a copied byte can be told from one left in
// place.
std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// Reads a T from any byte offset through memcpy, which avoids the alignment and aliasing problems
// a pointer cast would have.
template <typename T>
T valueAt(const std::vector<uint8_t>& bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The host's records and the glue's saved copies, carried out on as the module does.
struct Records {
    // The saved copies start zeroed and change only through the copies of a plan.
    std::vector<uint8_t> position = pattern(layout::PositionBytes, 0x10);
    std::vector<uint8_t> user = pattern(StateSize, 0x40);
    std::vector<uint8_t> aircraft = pattern(StateSize, 0x80);
    std::vector<uint8_t> savedState = std::vector<uint8_t>(layout::SavedStateBytes);
    std::vector<uint8_t> savedPosition = std::vector<uint8_t>(layout::PositionBytes);
    // Set once a plan reports savesState; access() hands it back so that later plans know a saved
    // copy exists to restore from.
    bool saved = false;

    // The first flag, the user's records being there, is always true in this model; the test for
    // missing records builds its access by hand.
    PlacementAccess access() const { return {true, saved}; }

    void carryOut(const PlacementPlan& plan) {
        // A plan that has no aircraft state pointer must not copy from that area; the check names
        // the copy that does.
        if (plan.copyCount > 0 && plan.aircraftState == nullptr) {
            for (int k = 0; k < plan.copyCount; ++k)
                EXPECT_NE(plan.copies[k].from, PlacementArea::AircraftState) << "copy " << k;
        }
        // The copies run in the plan's order, so where two copies cover the same bytes the later
        // one wins.
        for (int k = 0; k < plan.copyCount; ++k) {
            const vistrak::ByteCopy& c = plan.copies[k];
            std::vector<uint8_t>& to = area(c.to);
            // Computed bytes come from the plan's own buffer, ComputedBytes long; every other area
            // is one of the record vectors.
            const uint8_t* from =
                c.from == PlacementArea::Computed ? plan.computed : area(c.from).data();
            const size_t fromSize =
                c.from == PlacementArea::Computed ? vistrak::ComputedBytes : area(c.from).size();
            // Bounds are checked before the memmove so that a bad plan fails the test instead of
            // writing outside a vector; a failed ASSERT returns from carryOut and leaves the later
            // copies undone.
            ASSERT_LE(c.toAt + c.length, to.size()) << "copy " << k << " writes past its area";
            ASSERT_LE(c.fromAt + c.length, fromSize) << "copy " << k << " reads past its area";
            // memmove rather than memcpy keeps a copy right when its source and destination
            // overlap within one area.
            std::memmove(to.data() + c.toAt, from + c.fromAt, c.length);
        }
        // The saved flag is set only after this plan's copies, so it takes effect for the next
        // plan and not for these copies.
        if (plan.savesState) saved = true;
    }

    // Any area other than the four named cases, the saved position included, maps to
    // savedPosition.
    std::vector<uint8_t>& area(PlacementArea a) {
        switch (a) {
            case PlacementArea::PositionWords:
                return position;
            case PlacementArea::UserState:
                return user;
            case PlacementArea::AircraftState:
                return aircraft;
            case PlacementArea::SavedState:
                return savedState;
            default:
                return savedPosition;
        }
    }
};

// One selected aircraft (record 0), with the aircraft's state block of the model.
class PlacementPlanTest : public ::testing::Test {
public:  // the table of cases below arranges the fixture
    // A table holding one record, for aircraft 0x501, filled in SetUp; the fixture's members are
    // public so that the case lambdas below can rearrange them.
    std::unique_ptr<vistrak::TrafficTable> table = makeTable();
    FakeTrafficSource source;
    MapState state;
    Records host;

    // The aircraft reports altitude 1200 and size class 25 through the fake source; the record
    // points at the model's aircraft block, so plans that copy from the aircraft state read those
    // patterned bytes.
    void SetUp() override {
        FakeAircraft& aircraft = source.add(0x501);
        aircraft.number(vistrak::PropertyAltitude, vistrak::UnitPlain, 1200.0)
            .number(vistrak::PropertySizeClass, vistrak::UnitPlain, 25.0);
        fillTable(*table, {0x501});
        vistrak::TrafficRecord& r = table->records[0];
        r.object = &aircraft;
        r.stateBlock = host.aircraft.data();
        r.latitude = 0.9;
        r.longitude = -0.008;
        r.heading = 270.0;
        r.verticalSpeed = -768.946875;  // -1000 units
        // A selected index whose record holds the same id is what the plans check before writing;
        // changing either one, as the nothing cases do, leaves the plan empty.
        state.selectedIndex = 0;
        state.selectedId = 0x501;
    }

    // Each key press and each step returns a plan that is carried out at once on the model.
    void press(PlacementKey key) {
        host.carryOut(vistrak::pressPlacementKey(state, key, *table, source, host.access()));
    }
    void step() { host.carryOut(vistrak::placementStep(state, *table, source, host.access())); }
};

TEST_F(PlacementPlanTest, JumpSavesThenCopiesTheAircraftAndBackRestoresEveryByte) {
    const std::vector<uint8_t> userBefore = host.user;
    const std::vector<uint8_t> positionBefore = host.position;
    press(PlacementKey::Jump);
    ASSERT_TRUE(host.saved);
    EXPECT_EQ(host.user, userBefore) << "a key press only saves";
    // The first step after the press writes the aircraft's position words into the position record
    // and the copied range of its state block into the user's.
    step();
    for (size_t i = 0; i < layout::PositionBytes; ++i)
        ASSERT_EQ(host.position[i], host.aircraft[layout::ObjectPositionWordsAt + i]) << i;
    for (size_t i = 0; i < StateSize; ++i) {
        const bool copied =
            i >= layout::SavedStateAt && i < layout::SavedStateAt + layout::CopiedStateBytes;
        // The vertical speed word is written from the record's verticalSpeed rather than copied,
        // so it is checked apart: -768.946875 gives -1000.
        const bool speedWord = i >= layout::VerticalSpeedAt && i < layout::VerticalSpeedAt + 4;
        if (!speedWord) ASSERT_EQ(host.user[i], copied ? host.aircraft[i] : userBefore[i]) << i;
    }
    EXPECT_EQ(valueAt<int32_t>(host.user, layout::VerticalSpeedAt), -1000);

    // With a jump running, a second JUMP press is BACK, which restores the user's block and the
    // position record from the saved copies, byte for byte.
    press(PlacementKey::Jump);  // BACK
    EXPECT_EQ(state.jumpActive, 0u);
    EXPECT_EQ(host.user, userBefore);
    EXPECT_EQ(host.position, positionBefore);
}

TEST_F(PlacementPlanTest, HereRestoresTheSavedStateButKeepsWhereTheAircraftIs) {
    const std::vector<uint8_t> userBefore = host.user;
    press(PlacementKey::Jump);
    step();
    const std::vector<uint8_t> userJumped = host.user;
    const std::vector<uint8_t> positionJumped = host.position;
    press(PlacementKey::Ppos);  // HERE
    EXPECT_EQ(state.jumpActive, 0u);
    // Three ranges keep what the jump wrote: the position words at 83 and the ranges at 981 and
    // 1045; every other byte from SavedStateAt on goes back to its value before the jump, and the
    // bytes below it keep what the jump left.
    struct Kept {
        size_t at;
        size_t length;
    } const kept[] = {{83, 36}, {981, 40}, {1045, 24}};  // words; 981..1020; 1045..1068
    for (size_t i = 0; i < StateSize; ++i) {
        bool keep = false;
        for (const Kept& k : kept) keep = keep || (i >= k.at && i < k.at + k.length);
        const bool restored = i >= layout::SavedStateAt && !keep;
        ASSERT_EQ(host.user[i], restored ? userBefore[i] : userJumped[i]) << "byte " << i;
    }
    EXPECT_EQ(host.position, positionJumped) << "HERE leaves the position record";
}

TEST_F(PlacementPlanTest, FollowWritesTheComputedWordsAndKeepsTheAircraftsWords7And8) {
    press(PlacementKey::Follow);
    // Size class 25 falls in the band from 21 to 30, which gives 0.0735 nm.
    EXPECT_DOUBLE_EQ(state.followDistance, 0.0735) << "size class 25, read through the source";
    step();
    // The expected words come from the same functions the plan uses, fed the record's position and
    // heading and the aircraft's altitude of 1200 m, airborne.
    const vistrak::FollowTarget target =
        vistrak::followTarget({0.9, -0.008}, 270.0, state.followDistance, 1200.0, false);
    uint32_t words[vistrak::FollowWordsComputed];
    vistrak::followPositionWords(target, words);
    for (int w = 0; w < layout::PositionWordCount; ++w) {
        const uint32_t aircraftWord =
            valueAt<uint32_t>(host.aircraft, layout::ObjectPositionWordsAt + 4 * w);
        // Words below FollowWordsComputed are the computed ones; the remaining words keep the
        // aircraft's own position words.
        const uint32_t expected = w < vistrak::FollowWordsComputed ? words[w] : aircraftWord;
        EXPECT_EQ(valueAt<uint32_t>(host.position, 4 * w), expected) << "position word " << w;
        EXPECT_EQ(valueAt<uint32_t>(host.user, layout::ObjectPositionWordsAt + 4 * w), expected)
            << "state word " << w;
    }
    EXPECT_EQ(valueAt<double>(host.user, layout::LatitudeRadiansAt), target.position.latitude);
    EXPECT_EQ(valueAt<double>(host.user, layout::LongitudeRadiansAt), target.position.longitude);
    EXPECT_EQ(valueAt<int32_t>(host.user, layout::VerticalSpeedAt), -1000);
    // The last byte of the copied range matches the aircraft, so the state block was copied from
    // the aircraft as in a jump, with the computed words on top.
    EXPECT_EQ(host.user[layout::SavedStateAt + layout::CopiedStateBytes - 1],
              host.aircraft[layout::SavedStateAt + layout::CopiedStateBytes - 1]);
}

TEST_F(PlacementPlanTest, PlansThatMustWriteNothing) {
    struct NothingCase {
        const char* what;
        void (*arrange)(PlacementPlanTest&);
    } const cases[] = {
        {"BACK (nothing selected) before anything was saved",
         [](PlacementPlanTest& t) {
             t.state.jumpActive = 1;
             t.state.selectedIndex = -1;
         }},
        {"a selection whose record holds another aircraft",
         [](PlacementPlanTest& t) {
             t.state.jumpActive = 1;
             t.state.selectedId = 0x999;
         }},
        {"an aircraft without a state block",
         [](PlacementPlanTest& t) {
             t.state.jumpActive = 1;
             t.table->records[0].stateBlock = nullptr;
         }},
        {"FOLLOW of an aircraft whose position is unknown",
         [](PlacementPlanTest& t) {
             t.state.followActive = 1;
             t.table->records[0].latitude = std::numeric_limits<double>::quiet_NaN();
         }},
        {"no mode running", [](PlacementPlanTest&) {}},
    };
    // Each case starts from a fresh MapState and restores the record fields that earlier lambdas
    // change, because all the cases share one fixture; the access passes no saved state.
    for (const NothingCase& c : cases) {
        PlacementPlanTest& t = *this;
        t.state = MapState{};
        t.state.selectedIndex = 0;
        t.state.selectedId = 0x501;
        t.table->records[0].stateBlock = t.host.aircraft.data();
        t.table->records[0].latitude = 0.9;
        c.arrange(t);
        const PlacementPlan plan =
            vistrak::placementStep(t.state, *t.table, t.source, {true, false});
        EXPECT_EQ(plan.copyCount, 0) << c.what;
    }
    // Without the user's records nothing is saved either.
    state = MapState{};
    state.selectedIndex = 0;
    const PlacementPlan save =
        vistrak::pressPlacementKey(state, PlacementKey::Jump, *table, source, {false, false});
    EXPECT_EQ(save.copyCount, 0);
    EXPECT_FALSE(save.savesState);
    EXPECT_EQ(state.jumpActive, 1u) << "the mode starts all the same";
}

TEST_F(PlacementPlanTest, APickMovesTheUserToTheClickedPointAndUsesUpPickAndClick) {
    // The view is centred on the aircraft's position at range 10 on a 280 by 280 surface, and the
    // expected words are worked out from clickedPosition for the same view and point.
    const vistrak::MapView view{{0.9, -0.008}, 10.0f, 0.0, 0.0, vistrak::mapGeometryFor(280, 280)};
    state.pickArmed = 1;
    state.clickPending = 1;
    state.clickPoint = {200, 60};
    const std::vector<uint8_t> positionBefore = host.position;
    // takePick consumes both the armed pick and the pending click, and writes the clicked
    // position's latitude and longitude words into the position record and into the user's state
    // words.
    host.carryOut(vistrak::takePick(state, view, host.access()));
    EXPECT_EQ(state.pickArmed, 0u);
    EXPECT_EQ(state.clickPending, 0u);
    const vistrak::GeoPosition p = vistrak::clickedPosition(view, {200, 60});
    uint32_t words[4];
    vistrak::encodeLatitude(p.latitude, words);
    vistrak::encodeLongitude(p.longitude, words + 2);
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(valueAt<uint32_t>(host.position, 4 * w), words[w]) << w;
        EXPECT_EQ(valueAt<uint32_t>(host.user, layout::ObjectPositionWordsAt + 4 * w), words[w]);
    }
    // Only the first four words, 16 bytes, are written; the rest of the position record must stay
    // as it was.
    EXPECT_TRUE(
        std::equal(host.position.begin() + 16, host.position.end(), positionBefore.begin() + 16))
        << "words 4 to 8 stay";
    EXPECT_EQ(valueAt<double>(host.user, layout::LatitudeRadiansAt), p.latitude);
    EXPECT_EQ(valueAt<double>(host.user, layout::LongitudeRadiansAt), p.longitude);

    // A map whose centre lies on the surface's edge takes no pick: both flags stay.
    const vistrak::MapView edge{{0.9, -0.008}, 10.0f, 0.0, 0.0, vistrak::mapGeometryFor(0, 0)};
    state.pickArmed = 1;
    state.clickPending = 1;
    EXPECT_EQ(vistrak::takePick(state, edge, host.access()).copyCount, 0);
    EXPECT_EQ(state.pickArmed, 1u);
    EXPECT_EQ(state.clickPending, 1u);
}

}  // namespace

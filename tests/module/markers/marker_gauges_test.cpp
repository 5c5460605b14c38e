// The two marker-beacon modules as the host sees them: the service calls of their whole life,
// the lamps they light for each beacon state (read from the drawn gauge), and their pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "call_sequence.h"
#include "module_test.h"
#include "panel_host.h"

namespace {

using moduletest::sameCalls;

// bindsMarkerState chooses the expected install calls, whether variable 354 ends up bound, and
// which picture sizes are expected.
struct MarkerModule {
    const char* file;
    const char* gaugeName;
    uint32_t nominalWidth;
    // Expected gauge area extent, which is also the size of the drawn gauge and its face picture.
    int width, height;
    uint32_t tooltipId;
    bool bindsMarkerState;
};

// Torvane binds the beacon state and has tooltip 0; Brisvane binds nothing and its gauge name
// differs from its file name.
const MarkerModule torvane = {"Torvane", "Torvane", 25, 128, 128, 0, true};
const MarkerModule brisvane = {"Brisvane", "SDK.Magnetos", 57, 128, 55, 0xA206, false};

// A marker module loaded and started; the tear-down is the shared one.
class MarkerTest : public moduletest::ModuleTest {
protected:
    void loadMarker(const MarkerModule& m) {
        ASSERT_NO_FATAL_FAILURE(loadModule(moduletest::modulePath(m.file)));
        host.moduleStart();
    }
};

// A bitmap resource of the loaded module, decoded to 0x00RRGGBB rows top-down.
struct Picture {
    int width = 0, height = 0, bitCount = 0, paletteSize = 0;
    uint32_t compression = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Decodes the raw resource bytes directly; only 8-bit paletted and 24-bit pictures are decoded,
// and any other depth leaves every pixel 0.
bool readPicture(HMODULE module, uint32_t id, Picture& picture) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    // A missing resource is the only case reported as false.
    if (!found) return false;
    auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
    picture.width = info->biWidth;
    picture.height = std::abs(info->biHeight);
    picture.bitCount = info->biBitCount;
    picture.compression = info->biCompression;
    // Paletted pictures use biClrUsed when it is non-zero, else the full 2 to the bitCount
    // entries; deeper pictures have no palette.
    picture.paletteSize =
        info->biBitCount <= 8 ? (info->biClrUsed ? info->biClrUsed : 1 << info->biBitCount) : 0;
    auto* palette =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + info->biSize);
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(palette + picture.paletteSize);
    // Each row is padded to a multiple of four bytes: a 121-pixel 8-bit row takes (968 + 31) / 32
    // * 4 = 124 bytes.
    int stride = ((picture.width * picture.bitCount + 31) / 32) * 4;
    picture.pixels.resize(size_t(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row =
            bits + size_t(info->biHeight > 0 ? picture.height - 1 - y : y) * stride;
        for (int x = 0; x < picture.width; ++x) {
            uint32_t rgb = 0;
            if (picture.bitCount == 8) {
                const RGBQUAD& q = palette[row[x]];
                rgb = (uint32_t(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
            } else if (picture.bitCount == 24) {
                // 24-bit pixels are stored blue, green, red.
                rgb = (uint32_t(row[3 * x + 2]) << 16) | (row[3 * x + 1] << 8) | row[3 * x];
            }
            picture.pixels[size_t(y) * picture.width + x] = rgb;
        }
    }
    return true;
}

constexpr uint32_t LampIds[] = {0x2000, 0x2003, 0x2006};  // outer, middle, inner

class MarkerGauge : public MarkerTest, public ::testing::WithParamInterface<MarkerModule> {
protected:
    // Every parameterized marker test starts with its module loaded and started but its gauge not
    // installed.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(loadMarker(GetParam())); }
};

TEST_P(MarkerGauge, RecordsNameTheGaugeAsTheHostKnowsIt) {
    const MarkerModule& m = GetParam();
    LinkageRecord* linkage = host.linkage();
    EXPECT_EQ(linkage->descriptorTag, 0x13u);
    EXPECT_EQ(linkage->linkageVersion, 0u);
    EXPECT_EQ(linkage->gaugeList[1], nullptr);
    GaugeHeader* gauge = host.gauge();
    EXPECT_EQ(gauge->headerVersion, 610u);
    EXPECT_STREQ(gauge->gaugeName, m.gaugeName);
    EXPECT_EQ(gauge->nominalWidth, m.nominalWidth);
    EXPECT_EQ(host.importTable()->importId, 0x0Fu);
    EXPECT_EQ(host.importTable()->services, host.services());
}

// Every service call from install to kill, twice, since a gauge may be installed again.
TEST_P(MarkerGauge, DrivesTheHostInTheStandardOrderAtEveryInstall) {
    const MarkerModule& m = GetParam();
    std::vector<std::string> install = {"QueryElements", "InstallElements", "InstallMouseAreas",
                                        "RegisterMouseAreas"};
    // Only a module that binds the beacon state calls InitializeVariable, and it does so before
    // InitializeElements.
    if (m.bindsMarkerState) install.push_back("InitializeVariable");
    install.push_back("InitializeElements");
    // A pass is expected to look up variables three times between UpdateElements and
    // GenerateElements.
    const std::vector<std::string> cycle = {"UpdateElements", "LookupVariable",   "LookupVariable",
                                            "LookupVariable", "GenerateElements", "PlotElements"};
    const std::vector<std::string> kill = {"UnregisterMouseAreas", "KillElements"};

    // Two rounds, because the second install must repeat the first exactly, with nothing left over
    // from the kill.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        host.clearCalls();
        host.installGauge();
        EXPECT_TRUE(sameCalls(host.callNames(), install));
        EXPECT_EQ(host.gaugeAreaExtent(), std::make_pair(m.width, m.height));
        EXPECT_TRUE(host.mouseAreasRegistered());

        const auto& calls = host.calls();
        ElementHeader* root = host.gauge()->rootList[0];
        // The second install call carries the root element and the module handle, in that order.
        EXPECT_EQ(calls[1].args, (std::vector<uint32_t>{uint32_t(uintptr_t(root)),
                                                        uint32_t(uintptr_t(host.module()))}));
        auto* rootPicture = reinterpret_cast<StaticImageElement*>(root)->picture;
        ASSERT_NE(rootPicture, nullptr);
        EXPECT_EQ(calls[2].args.at(1), uint32_t(uintptr_t(host.gauge())));
        // The third argument must point at the root picture's pixelWidth field inside the picture
        // itself.
        EXPECT_EQ(calls[2].args.at(2), uint32_t(uintptr_t(&rootPicture->pixelWidth)));
        EXPECT_EQ(calls[3].args.at(0), calls[2].args.at(0))
            << "the list installed is the list registered";
        if (m.bindsMarkerState) {
            EXPECT_EQ(host.boundVariables(), (std::set<uint32_t>{354}));
        }

        host.clearCalls();
        host.cycle(7);
        EXPECT_TRUE(sameCalls(host.callNames(), cycle));
        // The cycle's phase argument, 7 here, must reach GenerateElements as its second argument.
        EXPECT_EQ(host.calls()[4].args.at(1), 7u) << "the phase is forwarded unchanged";

        host.clearCalls();
        host.killGauge();
        EXPECT_TRUE(sameCalls(host.callNames(), kill));
        EXPECT_FALSE(host.mouseAreasRegistered());
    }
}

TEST_P(MarkerGauge, HasNoButtonsSoNoClickReachesTheModule) {
    host.installGauge();
    host.clearCalls();
    // A 9-pixel probe grid over the whole gauge; no click may be taken or cause any service call.
    for (int y = 0; y < GetParam().height; y += 9)
        for (int x = 0; x < GetParam().width; x += 9) EXPECT_FALSE(host.click(x, y));
    EXPECT_TRUE(host.calls().empty());
}

TEST_P(MarkerGauge, MouseListIsTheWholeGaugeWithItsTooltip) {
    host.clearCalls();
    host.installGauge();
    const auto& calls = host.calls();
    auto* list = reinterpret_cast<const MouseArea*>(uintptr_t(calls[2].args.at(0)));
    EXPECT_EQ(list[0].areaType, uint32_t(AreaGauge));
    EXPECT_EQ(list[0].width, 0);
    EXPECT_EQ(list[0].cursor, -1);
    EXPECT_EQ(list[0].tooltipId, GetParam().tooltipId);
    EXPECT_EQ(list[0].onMouse, nullptr);
    EXPECT_EQ(list[1].areaType, uint32_t(AreaEnd));
}

// Each beacon state against the drawn gauge: the face with exactly the lit lamp's picture laid
// over it (black keyed out), or the face alone.
TEST_P(MarkerGauge, LightsExactlyTheLampOfTheBeaconState) {
    // Pictures are read straight from the module's resources, so the expected drawing does not
    // depend on the host's drawing code.
    Picture face, lamps[3];
    ASSERT_TRUE(readPicture(host.module(), 0x1000, face));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(readPicture(host.module(), LampIds[i], lamps[i]));
    host.installGauge();

    struct Case {
        double state;
        int lit;
    };  // lit: 0 none, 1 outer, 2 middle, 3 inner
    // Only the exact codes 1, 2 and 3 light a lamp; values one step either side of a code,
    // fractions, out-of-range values and NaN all leave the face alone.
    const Case cases[] = {
        {0.0, 0},
        {1.0, 1},
        {2.0, 2},
        {3.0, 3},
        {1.5, 0},
        {4.0, 0},
        {-1.0, 0},
        {std::nextafter(1.0, 0.0), 0},
        {std::nextafter(1.0, 2.0), 0},
        {std::nextafter(2.0, 0.0), 0},
        {std::nextafter(2.0, 3.0), 0},
        {std::nextafter(3.0, 0.0), 0},
        {std::nextafter(3.0, 4.0), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        char state[32];
        std::snprintf(state, sizeof state, "state %.17g", c.state);  // a hair from a code shows
        SCOPED_TRACE(state);
        host.setVariable(354, c.state);
        host.cycle();
        ASSERT_EQ(host.width(), face.width);
        ASSERT_EQ(host.height(), face.height);
        int mismatches = 0;
        for (int y = 0; y < face.height; ++y)
            for (int x = 0; x < face.width; ++x) {
                uint32_t expected = face.at(x, y);
                if (c.lit) {
                    const Picture& lamp = lamps[c.lit - 1];
                    // A lamp picture is laid at the origin and clipped to its own size, with its
                    // black pixels keeping the face beneath.
                    if (x < lamp.width && y < lamp.height && lamp.at(x, y) != 0)
                        expected = lamp.at(x, y);
                }
                if (host.pixel(x, y) != expected) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_P(MarkerGauge, PicturesHaveTheirIdsSizesAndPalettes) {
    struct Expected {
        uint32_t id;
        int width, height;
    };
    const Expected roundFace[] = {
        {0x1000, 128, 128}, {0x2000, 114, 90}, {0x2003, 92, 128}, {0x2006, 121, 122}};
    const Expected strip[] = {
        {0x1000, 128, 55}, {0x2000, 128, 55}, {0x2003, 128, 55}, {0x2006, 128, 55}};
    // The round face takes lamp pictures of different sizes, while the strip's lamps are all the
    // size of the face.
    const Expected(&expected)[4] = GetParam().bindsMarkerState ? roundFace : strip;
    Picture face;
    // The face is read once so that every overlay can be checked against it at (0, 0).
    ASSERT_TRUE(readPicture(host.module(), 0x1000, face));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.id);
        Picture p;
        ASSERT_TRUE(readPicture(host.module(), e.id, p));
        EXPECT_EQ(p.width, e.width);
        EXPECT_EQ(p.height, e.height);
        EXPECT_EQ(p.bitCount, 8);
        EXPECT_EQ(p.paletteSize, 256);
        EXPECT_EQ(p.compression, uint32_t(BI_RGB));
        // Drawn at (0, 0), every lit pixel of an overlay lies over the face's lamps, not outside
        // the instrument, and black surrounds the round face.
        int overFace = 0, lit = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.at(x, y) != 0) {
                    ++lit;
                    if (face.at(x, y) != 0) ++overFace;
                }
        EXPECT_GT(lit, 0);
        EXPECT_EQ(overFace, lit);
    }
    if (GetParam().bindsMarkerState) {
        for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}})
            EXPECT_EQ(face.at(x, y), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerGauge, ::testing::Values(torvane, brisvane),
                         [](const auto& info) { return std::string(info.param.file); });

// Brisvane binds nothing: its routines rely on LookupVariable alone.
TEST_F(MarkerTest, BrisvaneLightsItsLampsWithoutEverBindingTheVariable) {
    ASSERT_NO_FATAL_FAILURE(loadMarker(brisvane));
    host.installGauge();
    host.setVariable(354, 2.0);
    host.cycle();
    EXPECT_TRUE(host.boundVariables().empty());
    // Below the face the chain runs inner, middle, outer, the reverse of the order of LampIds.
    ElementHeader* inner = host.gauge()->rootList[0]->children[0];
    ElementHeader* middle = inner->children[0];
    ElementHeader* outer = middle->children[0];
    // With state 2 only the middle lamp shows picture 0, and the other two show no picture (-1).
    EXPECT_EQ(host.iconValue(inner), -1.0);
    EXPECT_EQ(host.iconValue(middle), 0.0);
    EXPECT_EQ(host.iconValue(outer), -1.0);
}

}  // namespace

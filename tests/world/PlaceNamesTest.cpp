// Place names in Sinhala and Tamil: the shipped file names every place of the world, every route
// board line turns into Sinhala, and broken files give an error naming the file and the entry.
#include "world/PlaceNames.h"
#include "world/WorldLoader.h"

#include <gtest/gtest.h>

namespace {

// One world for all tests here; the names are checked against its places.
const world::World& theWorld() {
    static const world::World w = world::loadDefaultWorld();
    return w;
}

// Calls theWorld() while building, so the world is always loaded before the names, whichever test
// runs first.
const world::PlaceNames& shipped() {
    static const world::PlaceNames n = world::PlaceNames::fromFile(world::PlaceNames::defaultPath(), theWorld());
    return n;
}

TEST(PlaceNames, EveryPlaceHasItsSinhalaAndTamilName) {
    for (const world::Place& p : theWorld().places) {
        const world::PlaceName* n = shipped().byId(p.id);
        // Ends the test on a missing name, because the pointer is read on the next line.
        ASSERT_TRUE(n) << p.id;
        EXPECT_EQ(n->english, p.name);
    }
    // A few checked by hand against the towns' own boards.
    struct Case {
        const char* id;
        const char* sinhala;
        const char* tamil;
    } cases[] = {{"colombo", "කොළඹ", "கொழும்பு"},      {"galle", "ගාල්ල", "காலி"},
                 {"kataragama", "කතරගම", "கதிர்காமம்"}, {"badulla", "බදුල්ල", "பதுளை"},
                 {"haputale", "හපුතලේ", "ஹப்புத்தளை"},   {"ratnapura", "රත්නපුර", "இரத்தினபுரி"}};
    for (const Case& c : cases) {
        const world::PlaceName* n = shipped().byId(c.id);
        ASSERT_TRUE(n) << c.id;
        EXPECT_EQ(n->sinhala, c.sinhala) << c.id;
        EXPECT_EQ(n->tamil, c.tamil) << c.id;
    }
}

TEST(PlaceNames, EveryRouteBoardLineReadsInSinhala) {
    // A line that cannot be turned in full gives a false result, so one unknown town on a board
    // fails here.
    for (const world::RouteEntry& r : theWorld().routes)
        EXPECT_TRUE(shipped().sinhalaLine(r.board)) << r.code << " " << r.board;
    EXPECT_EQ(shipped().sinhalaLine("Colombo Katharagama"), "කොළඹ - කතරගම") << "the board's own spelling";
    // Taking "colombo" by itself would leave "fort" over as an unknown word, so the two-word name
    // has to win over the shorter one.
    EXPECT_EQ(shipped().sinhalaLine("colombo fort galle"), "කොළඹ කොටුව - ගාල්ල") << "two-word names, any case";
    EXPECT_FALSE(shipped().sinhalaLine("Colombo Jaffna")) << "an unknown place gives no half-written line";
    EXPECT_FALSE(shipped().sinhalaLine(""));
    // Sinhala, Tamil and English, one to a line. An id without an entry falls back on the English
    // text passed in, as the next check shows.
    EXPECT_EQ(shipped().boardText("ella", "Ella"), "ඇල්ල\nஎல்ல\nElla");
    EXPECT_EQ(shipped().boardText("nowhere", "Nowhere"), "Nowhere");
}

TEST(PlaceNames, BrokenFilesNameTheEntryAndTheProblem) {
    // Problems of the file as a whole give an empty path; the others name the entry, counted from
    // 0, and its field. Each name must be in its own script, so Latin letters under "si" or
    // Sinhala under "ta" are refused, and a repeated id is blamed on the second entry.
    struct Case {
        const char* text;
        const char* jsonPath;
    } cases[] = {
        {"not json", ""},
        {R"({"names": []})", ""},
        {R"({"places": [{"id": "atlantis", "si": "ගාල්ල", "ta": "காலி"}]})", "places[0].id"},
        {R"({"places": [{"id": "galle", "si": "Galle", "ta": "காலி"}]})", "places[0].si"},
        {R"({"places": [{"id": "galle", "si": "ගාල්ල", "ta": "ගාල්ල"}]})", "places[0].ta"},
        {R"({"places": [{"id": "galle", "si": "", "ta": "காலி"}]})", "places[0].si"},
        {R"({"places": [{"id": "galle", "si": "ගාල්ල", "ta": "காலி", "spellings": "Gaale"}]})", "places[0].spellings"},
        {R"({"places": [{"id": "galle", "si": "ගාල්ල", "ta": "காலி"}, {"id": "galle", "si": "ගාල්ල", "ta": "காலி"}]})",
         "places[1].id"},
    };
    for (const Case& c : cases) {
        try {
            // The world is needed because an id is valid only if the world has such a place.
            world::PlaceNames::fromString(c.text, "names.json", theWorld());
            ADD_FAILURE() << c.text << " was taken";
        } catch (const world::LoadError& e) {
            EXPECT_EQ(e.file(), "names.json");
            EXPECT_EQ(e.jsonPath(), c.jsonPath) << c.text;
        }
    }
    // A file that cannot be opened must raise the same error type as a broken one, so callers need
    // to catch only LoadError.
    EXPECT_THROW(world::PlaceNames::fromFile("/nonexistent/names.json", theWorld()), world::LoadError);
}

}  // namespace

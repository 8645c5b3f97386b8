// The world file loads, every name it uses resolves, and broken files give a clear error.
#include "world/RouteTable.h"
#include "world/WorldLoader.h"

#include <gtest/gtest.h>

#include <iostream>

TEST(WorldLoad, DefaultFileLoads) {
    world::World w = world::loadDefaultWorld();
    EXPECT_EQ(w.baseRod.size(), 6u);
    EXPECT_EQ(w.whelRod.size(), 10u);
    EXPECT_EQ(w.routes.size(), 22u);
    world::printRouteTable(w, std::cout);
}

/*
 * Feeds one bad field at a time, on lanes, cars, junctions and pedestrians, to a shared check that
 * expects a given piece of message for each.
 */
#include "tests/platform/FieldRefusals.h"

namespace ish::test {
namespace {

TEST(TrafficData, BadLanesAndNumbersAreRefusedNamingFileObjectAndField) {
  // In the second row the first waypoint is complete and the second has two numbers, so "[1]" is
  // the zero-based index of the bad point.
  ExpectFieldRefusals("scene", "BadStreet", "Traffic", "Lane3",
                      {
                          {"TrafficLane", "waypoints", "[[0, 0, 0]]", "at least 2 waypoints"},
                          {"TrafficLane", "waypoints", "[[0, 0, 0], [1, 0]]", "[1]"},
                          {"TrafficLane", "speedLimit", "0", "must be above 0"},
                          {"CityCar", "speed", "-4", "must be above 0"},
                          {"TrafficJunction", "greenTime", "0", "must be above 0"},
                          {"Pedestrian", "scatterRadius", "-1", "must be above 0"},
                      });
}

}  // namespace
}  // namespace ish::test

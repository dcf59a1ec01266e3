// The player's vehicle as the track's triggers see it: its speed is the follow speed of the spline
// follower that the bus controller's first behaviour drives, and stopping it switches that
// behaviour off and zeroes the speed. Both reach the bus through ReferenceManager::instance.
#pragma once

namespace engine {
class SplineFollower;
}

namespace holdline {

// The follower the bus controller's first behaviour drives; null while the scene has none.
engine::SplineFollower* VehicleFollower();
// Its follow speed; 0 while there is no follower.
float VehicleSpeed();
// Input no longer moves the vehicle and it stands still at once.
void StopVehicle();

}  // namespace holdline

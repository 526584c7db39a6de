// Gameplay: aiming and firing, the parallax layout with the soldier rows,
// shot resolution, the meerkats and the supply crate. Nothing here draws:
// render/ draws from the positions these functions leave in the state.
#pragma once

// Aiming, panning and firing.
void HandlePlayInput();
void MoveCrosshair();
void UpdateClickLatch();

// The layout of the panorama for this frame's pan: the layout pass puts
// every element's screen x, the row pass the soldiers' and stands up those
// the pan has carried far enough off screen. The scene pass runs both, then draws.
void LayoutPass();
void RowPass();

// What a shot hits, and the points of meerkats marked as hit.
void ResolveShot();
void ScoreMeerkats();

// The meerkats' bobbing.
void MoveMeerkats();
// The hit display of meerkat k for the frame being drawn: returns 1 while the
// dead picture is to be shown, and then counts the display down by one frame.
int AdvanceDeathDisplay(int k);

// The supply crate: the shot test, the fall step and the parachute's height.
void TestCrateHit();
void CrateFallStep();
void PlaceParachute();

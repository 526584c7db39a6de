// Gameplay: aiming and firing, the parallax layout with the soldier rows,
// shot resolution, the meerkats and the supply crate.
#pragma once

// Aiming, panning and firing.
void HandlePlayInput();
void MoveCrosshair();
void UpdateClickLatch();

// Layout of the panorama from scrollX, the soldier rows, and the backdrop.
void DrawScene();
void DrawBackRow();
void DrawMiddleRow();
void DrawFrontRow();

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

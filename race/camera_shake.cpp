/*
 * Stores the resting position and builds four noise generators once, then adds their scaled sum to
 * that stored position each frame, so the offsets never pile up.
 */
#include "race/camera_shake.h"

void CameraShake::Start() {
  if (!myTransform) myTransform = &transform();
  initPos = myTransform->position();
  noiseBigX.emplace(bigSpeed);
  noiseBigY.emplace(bigSpeed);
  noiseSmallX.emplace(smallSpeed);
  noiseSmallY.emplace(smallSpeed);
}

void CameraShake::Update() {
  // Start fills all four generators together, so testing one covers them all.
  if (!myTransform || !noiseBigX) return;
  // The order of the draws is the signal: x's layers first, then y's.
  float bigX = noiseBigX->Update();
  float smallX = noiseSmallX->Update();
  float bigY = noiseBigY->Update();
  float smallY = noiseSmallY->Update();
  myTransform->SetPosition(initPos + engine::Vector3{bigX * bigRadius + smallX * smallRadius,
                                                     bigY * bigRadius + smallY * smallRadius, 0});
}

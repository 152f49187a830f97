/*
 * Ignores both coordinates and answers 0; waves need an override.
 */
#include "race/ocean_base.h"

float OceanBase::GetWaterHeightAtLocation(float, float) {
  return 0;
}

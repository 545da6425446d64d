// The attribute block of a simulated unit ("worldsim" keys "tu", "pu", "tl", "mu", three
// unnamed values and "enc") and of a group, which aggregates its units' blocks.
#pragma once

#include "core/config_block.h"

template <class T>
class NamedList;

struct SimAttributes {
  float tu = 10.0f;
  float pu = 0.0f;
  float tl = 1.0f;
  float mu = 1.0f;
  float fifth = 0.0f;
  float sixth = 0.0f;
  float seventh = 0.5f;
};

// Every "worldsim" block of the list, in order, sets the keys it carries; enc is set when its
// integer is above 0.
void ReadWorldsimBlocks(NamedList<ConfigBlock>* blocks, SimAttributes& attributes, bool& enc);

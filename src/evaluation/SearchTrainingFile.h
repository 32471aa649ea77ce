#pragma once
// The selective search's per-complex text files (RWR.TXT, WRW.TXT) read back
// as training samples for the nets. A complex there is a block:
//
//   [aN]<TAB>s<TAB>s<TAB>...<TAB>e
//   (empty line, the day lines, an empty line, perhaps "** ... complex error",
//    one line per input item)
//   v1<TAB>v2<TAB>...<TAB>        the input values, one decimal each
//   Baseline = <TAB>b
//   THE RECORD'S PATH
//   group<TAB>score
//
// The sample is the input values with the score group as its target; an
// unscored complex (group 0 or score -1) is no sample.

#include <string_view>
#include <vector>

#include "evaluation/NetTraining.h"

namespace vanto {

struct SearchTrainingRead {
    std::vector<TrainingSample> samples;
    int damagedBlocks =
        0;  // blocks without values, baseline or group line, or with a value that is no number
    int unscoredBlocks = 0;  // complexes without a score group, left out
};

SearchTrainingRead readSearchTrainingFile(std::string_view text);

}  // namespace vanto

// Comic words popping out of the world, and the centred banner.
#include "feedback/feedback.h"

static std::vector<Word> ReservedWords() { std::vector<Word> v; v.reserve(MAX_WORDS + 1); return v; }

std::vector<Word> gWords = ReservedWords();
std::string gBanner;
std::string gBannerSub;
float gBannerT = 0;

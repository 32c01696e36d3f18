/*
 * Prints a recorded play on one line, such as {clip 'coin', source 'Player', volume 0.5, at 2s}; a
 * position shows x and y only.
 */
#include "platform/backend/headless/recording_mixer.h"

namespace sky {

void PrintTo(const RecordedPlay& play, std::ostream* os) {
  *os << "{clip '" << play.clip << "', source '" << play.source << "', volume " << play.volume
      << (play.loop ? ", loop" : "") << ", at " << play.time << "s";
  if (play.position) *os << ", position (" << play.position->x << ", " << play.position->y << ")";
  *os << "}";
}

}  // namespace sky

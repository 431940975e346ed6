/*
 * Reads the count, limit and times into local variables, computes a wrapped 16-bit total from them
 * and writes the verdict. The three steps handed to run_data_file_program share those variables by
 * reference.
 */
#include "bridge/bridge.h"

#include <array>

#include "common/data_file.h"
#include "common/number_text.h"
#include "common/stop.h"

namespace etudes::bridge {

i16 crossing_total(std::span<const i16> times) {
  const std::size_t people = times.size();
  if (people < 3) return times[people - 1];  // two people: a[2], not the larger one
  const i16 escort = times[0];
  i16 total = 0;
  // Each other person costs their own time plus the escort's return. Times 1, 2, 5 give (2 + 1) +
  // (5 + 1) = 9, less the last return, 8.
  for (std::size_t i = 1; i < people; ++i) total = add16(total, add16(times[i], escort));
  return sub16(total, escort);  // the escort does not come back after the last one
}

int run(Io& io) {
  i16 people = 0;
  i16 limit = 0;
  std::array<i16, kMaxPeople> times{};
  i16 total = 0;
  return run_data_file_program(io, {
      .read =
          [&](TextInput& in) {
            people = in.read_int16();
            // Checked before any time is stored, because the count bounds the loop that fills the
            // table.
            if (people < 1 || people > kMaxPeople) {
              io.console.write_line(kBadCount);
              end_program(kExitBadCount);
            }
            limit = in.read_int16();
            for (i16 i = 0; i < people; ++i) times[static_cast<std::size_t>(i)] = in.read_int16();
          },
      .compute = [&] { total = crossing_total({times.data(), static_cast<std::size_t>(people)}); },
      .write =
          [&](TextOutput& out) {
            out.write_line(total <= limit ? "Yes" : "No");
            out.write(decimal_text(total));
          },
  });
}

}  // namespace etudes::bridge

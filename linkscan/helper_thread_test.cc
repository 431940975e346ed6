#include "linkscan/helper_thread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/stop.h"
#include "testkit/memory_io.h"

namespace etudes::linkscan {
namespace {

// A sink that takes `room` bytes, then fails as a full disk does.
class SmallDisk : public ByteSink {
 public:
  SmallDisk(std::string* out, std::size_t room) : out_(out), room_(room) {}
  void write(const char* p, std::size_t n) override {
    if (out_->size() + n > room_) runtime_error_stop(rt::kDiskWrite);
    out_->append(p, n);
  }

 private:
  std::string* out_;
  std::size_t room_;
};

// Two buffers filled in turn, each refilled as soon as submit() allows; the
// blocks are at least TextOutput's, so that each goes to the sink as it is.
std::string block_text(int i) { return std::string(TextOutput::kBlock + static_cast<std::size_t>(i), static_cast<char>('a' + i % 26)); }

// A job that writes `bytes` to `out`.
std::function<void()> write_job(TextOutput& out, std::string_view bytes) {
  return [&out, bytes] { out.write(bytes); };
}

TEST(HelperThread, WritesArriveWholeAndInOrderFromBuffersTakenInTurn) {
  std::string written, want;
  TextOutput out(std::make_unique<StringSink>(&written));
  {
    HelperThread writer;
    std::string buffers[2];
    for (int i = 0; i < 40; ++i) {
      std::string& b = buffers[i % 2];
      b = block_text(i);  // the write of this buffer two submits ago has ended
      want += b;
      writer.submit(write_job(out, b));
    }
    writer.finish();
    EXPECT_EQ(writer.on_helper(), std::thread::hardware_concurrency() >= 2);
    EXPECT_EQ(written, want);  // finish() leaves nothing in flight
  }
  out.close();
  EXPECT_EQ(written, want);
}

TEST(HelperThread, AFailedJobIsRaisedByTheNextCallAndNoJobRunsAfterIt) {
  for (bool by_finish : {false, true}) {
    std::string written;
    TextOutput out(std::make_unique<SmallDisk>(&written, 3 * TextOutput::kBlock));
    HelperThread writer;
    std::string buffers[2];
    int raised = -1;
    try {
      for (int i = 0; i < 6; ++i) {
        buffers[i % 2] = block_text(0);
        writer.submit(write_job(out, buffers[i % 2]));
        if (by_finish) writer.finish();
      }
      writer.finish();
    } catch (const RuntimeErrorStop& stop) {
      raised = stop.code;
    }
    EXPECT_EQ(raised, rt::kDiskWrite) << by_finish;
    EXPECT_EQ(written.size(), 3 * TextOutput::kBlock) << by_finish;
    EXPECT_THROW(writer.finish(), RuntimeErrorStop) << "the failure stays";
  }
}

TEST(HelperThread, GoingOutOfScopeWithAJobInFlightWaitsForIt) {
  std::string written;
  TextOutput out(std::make_unique<SmallDisk>(&written, TextOutput::kBlock));
  const std::string first = block_text(0), second = block_text(0);
  {
    HelperThread writer;
    writer.submit(write_job(out, first));
    writer.submit(write_job(out, second));  // fails in the helper; nobody asks again
  }
  EXPECT_EQ(written, first);
}

}  // namespace
}  // namespace etudes::linkscan

/*
 * Compresses 24-bit bottom-up bitmaps to JPEG and decodes them back through TurboJPEG, using
 * per-thread handles and a per-thread scratch area that only ever grows. Encoding gets the
 * thread's compressor and a scratch area big enough for the worst case, compresses into it, then
 * copies the result out if the caller's buffer can hold it; any failure raises. Decoding reuses
 * the thread's decompressor and reports failures with a message box and false. The slot helpers
 * pick test frames and a slot size, and Encode_Bits_Within_Slot encodes again at falling quality
 * until a frame fits.
 */
#include "recording/mIntelJPEGLibrary.h"

#include "imaging/cDIBSection.h"
#include "support/Checked.h"
#include "support/Failure.h"
#include "support/Operator.h"

#include <algorithm>
#include <cstring>
#include <turbojpeg.h>

namespace {
const QString Init_Failed = QStringLiteral("Failed to initialise the IJL library: ");
const QString Save_Failed = QStringLiteral("Failed to save to JPG ");
const QString Read_Failed = QStringLiteral("Failed to read JPG");

// One compressor, one decompressor and one output area per thread, made on first use and
// kept for the thread's life: nothing is allocated per frame.
struct Thread_Coder {
  tjhandle compressor = nullptr;
  tjhandle decompressor = nullptr;
  unsigned char *scratch = nullptr;
  unsigned long scratch_size = 0;

  Thread_Coder() = default;
  Thread_Coder(const Thread_Coder &) = delete;
  Thread_Coder &operator=(const Thread_Coder &) = delete;
  // Runs when the owning thread ends and releases only the handles that thread actually created.
  ~Thread_Coder() {
    if (compressor)
      tjDestroy(compressor);
    if (decompressor)
      tjDestroy(decompressor);
    tjFree(scratch);
  }
};

Thread_Coder &Coder() {
  // thread_local gives each thread its own coder, so no locking is needed, but a reference to it
  // must not be passed to another thread.
  thread_local Thread_Coder coder;
  return coder;
}

QString Library_Error(tjhandle handle) { return QString::fromLocal8Bit(tjGetErrorStr2(handle)); }

tjhandle Compressor() {
  Thread_Coder &c = Coder();
  if (!c.compressor) {
    c.compressor = tjInitCompress();
    if (!c.compressor)
      Raise(Err_Internal, Init_Failed + Library_Error(nullptr));
  }
  return c.compressor;
}

// TurboJPEG writes as much as the worst case may need without checking, so it writes into an
// area of that size and the result is copied out when it fits the caller's buffer.
unsigned char *Scratch_For(std::int32_t width, std::int32_t height) {
  Thread_Coder &c = Coder();
  const unsigned long needed = tjBufSize(width, height, TJSAMP_420);
  if (needed == static_cast<unsigned long>(-1))
    Raise(Err_Internal, Save_Failed + Library_Error(nullptr));
  if (c.scratch_size < needed) {
    tjFree(c.scratch);
    // The size is zeroed before allocating so that a failed allocation never leaves a size still
    // describing the freed area.
    c.scratch_size = 0;
    c.scratch = tjAlloc(static_cast<int>(needed));
    if (!c.scratch)
      Raise(Err_Out_Of_Memory, Save_Failed + Failure_Description(Err_Out_Of_Memory));
    c.scratch_size = needed;
  }
  return c.scratch;
}
} // namespace

bool Encode_DIB_To_JPG(const cDIBSection &bitmap, std::uint8_t *buffer, std::int32_t &size, std::int32_t quality) {
  if (!bitmap.DIBSectionBitsPtr())
    Raise(Err_Invalid_Call, Save_Failed + QStringLiteral("(no picture)"));
  return Encode_Bits_To_JPG(bitmap.DIBSectionBitsPtr(), bitmap.Width(), bitmap.Height(), bitmap.BytesPerScanLine(),
                            buffer, size, quality);
}

bool Encode_Bits_To_JPG(const std::uint8_t *bits, std::int32_t width, std::int32_t height, std::int32_t stride,
                        std::uint8_t *buffer, std::int32_t &size, std::int32_t quality) {
  const tjhandle handle = Compressor();
  // The compressor is made before the arguments are checked, so an initialisation failure is
  // raised first. A stride below three bytes per pixel cannot hold a BGR row.
  if (!bits || width <= 0 || height <= 0 || stride < 3 * width)
    Raise(Err_Invalid_Call, Save_Failed + QStringLiteral("(no picture)"));
  if (!buffer || size <= 0)
    Raise(Err_Invalid_Call, Save_Failed + QStringLiteral("(no output buffer)"));
  unsigned char *out = Scratch_For(width, height);
  // With NOREALLOC, TurboJPEG writes into out as given, so the length it may use starts as the
  // whole scratch area.
  unsigned long jpeg_size = Coder().scratch_size;
  // Rows run bottom-up in the bitmap; TurboJPEG reads them so directly.
  if (tjCompress2(handle, bits, width, stride, height, TJPF_BGR, &out, &jpeg_size, TJSAMP_420,
                  std::clamp(quality, 1, 100), TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0)
    Raise(Err_Internal, Save_Failed + Library_Error(handle));
  // On overflow the caller's buffer is left untouched and size keeps its old value.
  if (jpeg_size > static_cast<unsigned long>(size))
    Raise(Err_Internal,
          Save_Failed + QStringLiteral("(%1 bytes do not fit the buffer of %2)").arg(jpeg_size).arg(size));
  std::memcpy(buffer, out, jpeg_size);
  size = static_cast<std::int32_t>(jpeg_size);
  return true;
}

bool Decode_JPG_Buffer(cDIBSection &bitmap, const std::uint8_t *buffer, std::int32_t size) {
  Thread_Coder &c = Coder();
  if (!c.decompressor) {
    c.decompressor = tjInitDecompress();
    // Unlike encoding, decoding failures are shown to the user and returned as false rather than
    // raised.
    if (!c.decompressor) {
      Msg_Box(Init_Failed + Library_Error(nullptr), Msg_Buttons::OK, Msg_Icon::Exclamation);
      return false;
    }
  }
  int width = 0, height = 0, subsampling = 0, colour_space = 0;
  if (!buffer || size <= 0 ||
      tjDecompressHeader3(c.decompressor, buffer, static_cast<unsigned long>(size), &width, &height, &subsampling,
                          &colour_space) != 0 ||
      width <= 0 || height <= 0 || width > JPEG_Max_Side || height > JPEG_Max_Side) {
    Msg_Box(Read_Failed, Msg_Buttons::OK, Msg_Icon::Exclamation);
    return false;
  }
  // When the size matches, the existing bitmap is reused instead of being created again for every
  // frame.
  if (!bitmap.Created() || bitmap.Width() != width || bitmap.Height() != height)
    if (!bitmap.Create(width, height))
      return false;
  // Grey pictures expand to three equal channels. A warning (a cut-off stream) counts as a
  // failure: the frame is not what was recorded.
  return tjDecompress2(c.decompressor, buffer, static_cast<unsigned long>(size), bitmap.DIBSectionBitsPtr(), width,
                       bitmap.BytesPerScanLine(), height, TJPF_BGR, TJFLAG_BOTTOMUP) == 0;
}

std::int32_t Slot_Size_For(std::int32_t largest_test_size) {
  // Adds 5500 bytes of headroom and rounds down to whole thousands: a largest test frame of 12345
  // bytes gives 17845, which becomes 17000.
  return Checked_32((static_cast<long long>(largest_test_size) + 5500) / 1000 * 1000);
}

std::int32_t Reduced_JPEG_Quality(std::int32_t quality) {
  // 80 gives 68, and 68 gives 57.8, which rounds to 58. At 3 the result is 2.55, which rounds back
  // to 3, and that is what ends the slot loop.
  return static_cast<std::int32_t>(Divide_Half_Even(static_cast<long long>(quality) * 85, 100));
}

std::vector<std::int32_t> Slot_Test_Frames(std::int32_t count) {
  if (count <= 0)
    return {};
  // Clamping keeps every item within the list. For example, count 10 gives items 9, 5 and 2.
  const auto within = [count](long long item) {
    return static_cast<std::int32_t>(std::clamp<long long>(item, 1, count));
  };
  return {within(count - 1), within(Divide_Half_Even(count, 2)), within(2)};
}

Fitted_JPEG Encode_Within_Slot(const cDIBSection &bitmap, std::uint8_t *buffer, std::int32_t capacity,
                               std::int32_t slot_size) {
  if (!bitmap.DIBSectionBitsPtr())
    Raise(Err_Invalid_Call, Save_Failed + QStringLiteral("(no picture)"));
  return Encode_Bits_Within_Slot(bitmap.DIBSectionBitsPtr(), bitmap.Width(), bitmap.Height(), bitmap.BytesPerScanLine(),
                                 buffer, capacity, slot_size);
}

Fitted_JPEG Encode_Bits_Within_Slot(const std::uint8_t *bits, std::int32_t width, std::int32_t height,
                                    std::int32_t stride, std::uint8_t *buffer, std::int32_t capacity,
                                    std::int32_t slot_size) {
  // size is in-out: it starts as the capacity the encoder may use and comes back as the JPEG's
  // length.
  Fitted_JPEG result{JPEG_Base_Quality, capacity};
  Encode_Bits_To_JPG(bits, width, height, stride, buffer, result.size, result.quality);
  while (result.size > slot_size) {
    const std::int32_t lower = Reduced_JPEG_Quality(result.quality);
    if (lower == result.quality)
      break; // 3 is as low as it goes; the frame is stored as it is
    result.quality = lower;
    // Each retry restores the full capacity, because the last attempt shrank size to its own
    // length.
    result.size = capacity;
    Encode_Bits_To_JPG(bits, width, height, stride, buffer, result.size, result.quality);
  }
  return result;
}

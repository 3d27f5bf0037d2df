#include "imagedecoder/ExrLoneChunk.h"

#include <Iex.h>
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputFile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

uint64_t FirstZeroPage(uint64_t from, uint64_t to, const ReadAt& read) {
  // Read a block at a time into memory kept for the next file: fresh pages cost more here
  // than the reading.
  constexpr size_t kBlock = 64 * kZeroPage;
  static std::vector<unsigned char> block(kBlock);
  static const std::vector<unsigned char> zeros(kZeroPage, 0);
  uint64_t page = (from + kZeroPage - 1) / kZeroPage * kZeroPage;
  while (page + kZeroPage <= to) {
    const size_t want = size_t(std::min<uint64_t>(kBlock, (to - page) / kZeroPage * kZeroPage));
    const size_t got = read(page, block.data(), want);
    for (size_t at = 0; at + kZeroPage <= got; at += kZeroPage)
      if (block[at] == 0 && std::memcmp(block.data() + at, zeros.data(), kZeroPage) == 0)
        return page + at;
    if (got < want) break;
    page += want;
  }
  return UINT64_MAX;
}

bool CompressionLeavesNoZeroRuns(int compression) {
  switch (compression) {
    case 2:  // zip, a line a chunk
    case 3:  // zip
    case 4:  // PIZ
    case 5:  // PXR24
    case 8:  // DWAA
    case 9:  // DWAB
      return true;
    default:
      return false;
  }
}

namespace {

// The file as the library reads it, through read; its end throws, as the library expects.
class ReadStream : public Imf::IStream {
 public:
  ReadStream(uint64_t size, const ReadAt& read) : Imf::IStream("picture"), m_size(size), m_read(read) {}
  bool read(char c[], int n) override {
    if (n < 0 || m_position > m_size || uint64_t(n) > m_size - m_position ||
        m_read(m_position, c, size_t(n)) != size_t(n))
      throw Iex::InputExc("Unexpected end of file.");
    m_position += uint64_t(n);
    return m_position < m_size;
  }
  uint64_t tellg() override { return m_position; }
  void seekg(uint64_t position) override { m_position = position; }

 private:
  uint64_t m_size;
  const ReadAt& m_read;
  uint64_t m_position = 0;
};

}  // namespace

bool ExrLinesUnpack(uint64_t fileSize, const ReadAt& read, int first, int last) {
  try {
    ReadStream stream(fileSize, read);
    Imf::InputFile file(stream);
    const Imf::ChannelList& channels = file.header().channels();
    const Imath::Box2i window = file.header().dataWindow();
    if (channels.begin() == channels.end()) return true;  // nothing to tell by
    // One channel, every line of it written over one: the chunk is unpacked whole
    // whichever channels are asked for. The library takes a channel only at its own
    // sampling (a chroma channel's pixel may cover two each way).
    const Imf::Channel& channel = channels.begin().channel();
    std::vector<float> line(size_t(window.max.x - window.min.x) / size_t(channel.xSampling) + 1);
    const uintptr_t origin = reinterpret_cast<uintptr_t>(line.data()) -
                             uintptr_t(intptr_t(window.min.x / channel.xSampling)) * sizeof(float);
    Imf::FrameBuffer pixels;
    pixels.insert(channels.begin().name(),
                  Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(origin), sizeof(float), 0,
                             channel.xSampling, channel.ySampling));
    file.setFrameBuffer(pixels);
    file.readPixels(window.min.y + first, window.min.y + last);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A read-only stream buffer over bytes the caller keeps alive. The scene
// loaders read a whole archive into memory first so that every count in it can
// be measured against the bytes that are really left (remaining()).
#pragma once
#include <cstddef>
#include <streambuf>

class MemoryStreamBuffer : public std::streambuf {
 public:
  MemoryStreamBuffer(const char* data, std::size_t size) {
    char* begin = const_cast<char*>(data);  // never written: no overflow or putback into it
    setg(begin, begin, begin + size);
  }

  std::size_t remaining() const { return static_cast<std::size_t>(egptr() - gptr()); }
  std::size_t position() const { return static_cast<std::size_t>(gptr() - eback()); }
  const char* next() const { return gptr(); }  // the next unread byte, remaining() of them

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = 0;
    if (direction == std::ios_base::cur) base = gptr() - eback();
    else if (direction == std::ios_base::end) base = egptr() - eback();
    const off_type target = base + offset;
    if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }
};

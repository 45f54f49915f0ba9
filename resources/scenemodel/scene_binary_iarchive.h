// The binary input archive for scene archives.
//
// Boost's own binary_iarchive reads only what the same build wrote: on a
// 64-bit host it takes every size and string length as 8 bytes and insists on
// an 8-byte long, so archives written by 32-bit builds (4-byte sizes, the
// Boost 1.35/1.36 files among them) fail on their first field. This archive is
// binary_iarchive with two changes:
//
//  - it reads the header itself and learns the writer's size width from the
//    signature's length prefix (4 or 8 bytes), then reads every string length
//    and collection size with that width;
//  - it checks what it reads before trusting it: a string length or a count
//    beyond the bytes left, a tracking flag other than 0 or 1, a library
//    version outside 3 to 18 are archive exceptions, never allocations.
//
// It always reads from a MemoryStreamBuffer, so "the bytes left" is exact.
#pragma once
#include <boost/archive/basic_archive.hpp>
#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/array_optimization.hpp>
#include <boost/serialization/collection_size_type.hpp>

#include <cstdint>
#include <string>

#include "resources/scenemodel/memory_stream.h"

class SceneBinaryIArchive
    : public boost::archive::binary_iarchive_impl<SceneBinaryIArchive, char, std::char_traits<char>> {
  typedef boost::archive::binary_iarchive_impl<SceneBinaryIArchive, char, std::char_traits<char>> Base;
  friend class boost::archive::detail::interface_iarchive<SceneBinaryIArchive>;
  friend class boost::archive::basic_binary_iarchive<SceneBinaryIArchive>;
  friend class boost::archive::basic_binary_iprimitive<SceneBinaryIArchive, char, std::char_traits<char>>;
  friend class boost::archive::load_access;

 public:
  // Reads and checks the header; throws archive_exception when it is not one
  // of ours.
  explicit SceneBinaryIArchive(MemoryStreamBuffer& input);

  unsigned sizeWidth() const { return sizeBytes; }
  unsigned headerLibraryVersion() const { return libraryVersion; }

  // Everything Boost's binary archive loads, plus our corrections below.
  using Base::load;
  void load(std::string& s);
  void load(boost::archive::tracking_type& t);

  template <class T>
  void load_override(T& t) {
    Base::load_override(t);
  }
  void load_override(boost::serialization::collection_size_type& t);

 private:
  std::uint64_t readSize();
  void readHeader();

  MemoryStreamBuffer& source;
  unsigned sizeBytes = 4;
  unsigned libraryVersion = 0;
};

BOOST_SERIALIZATION_REGISTER_ARCHIVE(SceneBinaryIArchive)
BOOST_SERIALIZATION_USE_ARRAY_OPTIMIZATION(SceneBinaryIArchive)

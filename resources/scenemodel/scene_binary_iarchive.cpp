// SceneBinaryIArchive: Boost's binary input archive taught to read the size
// width of the archive's writer, and to doubt every length it reads.
//
// The header is ours to parse (the archive is opened with no_header): the
// signature's length prefix tells the size width, the library version byte
// follows with the padding rules of Boost's own reader, then the sizes of
// int, long, float and double and an endianness probe. A long of 4 or 8 bytes
// is accepted because no scene member is a long. Failures are the archive
// exceptions Boost itself throws for the same faults, so callers see one kind
// of error.
//
// The template instantiations at the end are the ones Boost's own library
// makes for binary_iarchive.
#include "resources/scenemodel/scene_binary_iarchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>

#include <cstring>

using boost::archive::archive_exception;

static const char kSignature[] = "serialization::archive";
static const unsigned kSignatureLength = sizeof(kSignature) - 1;
static const unsigned kOldestLibraryVersion = 3;

static void fail(archive_exception::exception_code code, const char* detail = nullptr) {
  boost::serialization::throw_exception(archive_exception(code, detail));
}

SceneBinaryIArchive::SceneBinaryIArchive(MemoryStreamBuffer& input)
    : Base(input, boost::archive::no_header | boost::archive::no_codecvt), source(input) {
  readHeader();
}

void SceneBinaryIArchive::readHeader() {
  // The signature: its length as a 4- or 8-byte size, then its characters.
  unsigned char prefix[8];
  load_binary(prefix, 8);
  const unsigned char lengthBytes[4] = {kSignatureLength, 0, 0, 0};
  if (std::memcmp(prefix, lengthBytes, 4) != 0) fail(archive_exception::invalid_signature);
  char signature[kSignatureLength];
  if (std::memcmp(prefix + 4, "\0\0\0\0", 4) == 0) {
    sizeBytes = 8;
    load_binary(signature, kSignatureLength);
  } else {
    sizeBytes = 4;
    std::memcpy(signature, prefix + 4, 4);
    load_binary(signature + 4, kSignatureLength - 4);
  }
  if (std::memcmp(signature, kSignature, kSignatureLength) != 0) {
    fail(archive_exception::invalid_signature);
  }

  // The library version: one byte up to 5, two from 6 on (7 was written both
  // ways), exactly as Boost's reader takes it.
  const int first = m_sb.sbumpc();
  if (first == std::char_traits<char>::eof()) fail(archive_exception::input_stream_error);
  const unsigned version = static_cast<unsigned>(first);
  if (version == 6 || version >= 8) {
    if (m_sb.sbumpc() == std::char_traits<char>::eof()) fail(archive_exception::input_stream_error);
  } else if (version == 7 && m_sb.sgetc() == 0) {
    m_sb.sbumpc();
  }
  const unsigned newest = static_cast<std::uint_least16_t>(boost::archive::BOOST_ARCHIVE_VERSION());
  if (version < kOldestLibraryVersion || version > newest) fail(archive_exception::unsupported_version);
  libraryVersion = version;
  set_library_version(boost::serialization::library_version_type(version));

  unsigned char sizes[4];
  load_binary(sizes, 4);
  if (sizes[0] != 4) fail(archive_exception::incompatible_native_format, "size of int");
  if (sizes[1] != 4 && sizes[1] != 8) fail(archive_exception::incompatible_native_format, "size of long");
  if (sizes[2] != 4) fail(archive_exception::incompatible_native_format, "size of float");
  if (sizes[3] != 8) fail(archive_exception::incompatible_native_format, "size of double");
  int32_t probe = 0;
  load_binary(&probe, 4);
  if (probe != 1) fail(archive_exception::incompatible_native_format, "endian setting");
}

std::uint64_t SceneBinaryIArchive::readSize() {
  if (sizeBytes == 4) {
    uint32_t size = 0;
    load_binary(&size, 4);
    return size;
  }
  uint64_t size = 0;
  load_binary(&size, 8);
  return size;
}

void SceneBinaryIArchive::load(std::string& s) {
  const std::uint64_t length = readSize();
  if (length > source.remaining()) {
    fail(archive_exception::input_stream_error, "a string is longer than the archive's remaining bytes");
  }
  s.resize(static_cast<std::size_t>(length));
  if (length > 0) load_binary(&s[0], static_cast<std::size_t>(length));
}

// Boost reads the flag straight into a bool; a byte other than 0 or 1 would
// then be an invalid bool.
void SceneBinaryIArchive::load(boost::archive::tracking_type& t) {
  unsigned char flag = 0;
  load_binary(&flag, 1);
  if (flag > 1) fail(archive_exception::input_stream_error, "tracking flag");
  t = boost::archive::tracking_type(flag != 0);
}

void SceneBinaryIArchive::load_override(boost::serialization::collection_size_type& t) {
  // Up to version 5 a count was an unsigned int, whatever the size width.
  std::uint64_t count = 0;
  if (libraryVersion <= 5) {
    uint32_t narrow = 0;
    load_binary(&narrow, 4);
    count = narrow;
  } else {
    count = readSize();
  }
  // Every element takes at least one byte: a larger count is a lie.
  if (count > source.remaining()) {
    fail(archive_exception::input_stream_error, "a count is larger than the archive's remaining bytes");
  }
  t = boost::serialization::collection_size_type(static_cast<std::size_t>(count));
}

namespace boost {
namespace archive {
template class detail::archive_serializer_map<SceneBinaryIArchive>;
template class basic_binary_iprimitive<SceneBinaryIArchive, char, std::char_traits<char>>;
template class basic_binary_iarchive<SceneBinaryIArchive>;
template class binary_iarchive_impl<SceneBinaryIArchive, char, std::char_traits<char>>;
}  // namespace archive
}  // namespace boost

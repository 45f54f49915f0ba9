// How the scene model's vectors travel through an archive.
//
// Archives of three Boost generations must load with the same model code:
// library version 4 (Boost 1.34/1.35), 5 (1.36 to 1.40) and the current one.
// They differ in one detail, the "item_version" that may follow a vector's
// "count", and stock std::vector serialization gets that detail wrong for
// version 4 (it reads a field 1.35 never wrote: silent garbage in binary).
// So every vector member goes through one of two wrappers:
//
//   vectorField(ar, "data", data)   vector of float or int: count, optional
//                                   item_version, then the values (one block
//                                   in binary, "item" elements in XML)
//   vectorField(ar, "object", v)    vector of a model class: count, optional
//                                   item_version, then "item" objects
//
// The wrappers carry the same serialization traits as the stock vectors they
// stand for, so class numbering in XML and every saved byte stay those of
// stock Boost (saving simply calls the stock code).
//
// Loading never trusts a count: when the loader made the archive over bytes
// it holds (see InputBudget), a count larger than the bytes left is refused
// before anything is allocated, and a vector of classes grows only as items
// really arrive.
#pragma once
#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/array_wrapper.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/throw_exception.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "resources/scenemodel/memory_stream.h"

// -----------------------------------------------------------------------------
// The input budget: set by our loaders on their archives, absent elsewhere.
// -----------------------------------------------------------------------------

struct InputBudget {
  const MemoryStreamBuffer* source = nullptr;
};

inline void* inputBudgetKey() {
  static char key;
  return &key;
}

template <class Archive>
void requireCountFits(Archive& ar, std::uint64_t count, std::uint64_t minimumBytesEach) {
  const InputBudget& budget = ar.template get_helper<InputBudget>(inputBudgetKey());
  if (budget.source == nullptr) return;
  if (count > budget.source->remaining() / minimumBytesEach) {
    boost::serialization::throw_exception(boost::archive::archive_exception(
        boost::archive::archive_exception::input_stream_error,
        "a count is larger than the archive's remaining bytes"));
  }
}

// Every scene class is at version 0. Boost no longer refuses a class version
// newer than the code's by itself; such a class would be read in the wrong
// layout, so the model refuses it.
inline void requireClassVersion0(const unsigned int classVersion) {
  if (classVersion > 0) {
    boost::serialization::throw_exception(
        boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version));
  }
}

// -----------------------------------------------------------------------------
// The item_version rules of each library version.
// -----------------------------------------------------------------------------

template <class Archive>
unsigned libraryVersionOf(Archive& ar) {
  const boost::serialization::library_version_type version = ar.get_library_version();
  return static_cast<std::uint_least16_t>(version);
}

// Boost 1.35 (library version 4) wrote a vector of classes in one of two
// layouts, chosen by its type traits' answer to "has this class a trivial
// default constructor?". Built with Visual C++ 2005 SP1 or later, the traits
// ask the compiler and answer yes for classes with only number members and no
// constructor: such vectors went without "item_version". Built with GCC and
// the other compilers of the time, they answer no for every class: every
// vector of classes has one. In the files' era the classes of that kind were
// Key, Surface and Material (scene_model.h marks them with PlainClassAt4; our
// C++ may give them constructors without changing the format).
template <class T>
struct PlainClassAt4 : std::false_type {};

enum class PlainClassVectors {
  WithoutItemVersion,  // Boost 1.35 built with Visual C++ 2005 SP1 or later
  WithItemVersion,     // Boost 1.35 built with GCC and other compilers
};

// Which of the two a version-4 archive follows. Binary archives do not say:
// the loader sets `rule` and reads again under the other when the first
// reading fails. XML archives show it: with followText the first such vector
// decides by whether an <item_version> element follows its count, and every
// later one must agree. Archives without this helper read the Visual C++
// layout. vectorsRead tells the loader whether the rule was ever used.
struct Version4Layout {
  PlainClassVectors rule = PlainClassVectors::WithoutItemVersion;
  bool followText = false;
  unsigned vectorsRead = 0;
};

inline void* version4LayoutKey() {
  static char key;
  return &key;
}

// Called right after an XML count has been read: Boost leaves the stream just
// past "</count>".
inline bool itemVersionElementFollows(const MemoryStreamBuffer& source) {
  static const char kTag[] = "<item_version";
  const std::size_t tagLength = sizeof(kTag) - 1;
  const char* at = source.next();
  const char* end = at + source.remaining();
  while (at < end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')) ++at;
  if (static_cast<std::size_t>(end - at) <= tagLength || std::memcmp(at, kTag, tagLength) != 0) return false;
  const char after = at[tagLength];
  return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

template <class Archive>
bool plainClassVectorHasItemVersion(Archive& ar) {
  Version4Layout& layout = ar.template get_helper<Version4Layout>(version4LayoutKey());
  ++layout.vectorsRead;
  const InputBudget& budget = ar.template get_helper<InputBudget>(inputBudgetKey());
  if (layout.followText && budget.source != nullptr) {
    const PlainClassVectors shown = itemVersionElementFollows(*budget.source)
                                        ? PlainClassVectors::WithItemVersion
                                        : PlainClassVectors::WithoutItemVersion;
    if (layout.vectorsRead == 1) {
      layout.rule = shown;
    } else if (shown != layout.rule) {
      boost::serialization::throw_exception(boost::archive::archive_exception(
          boost::archive::archive_exception::input_stream_error,
          "vectors of Key, Surface and Material differ in item_version"));
    }
  }
  return layout.rule == PlainClassVectors::WithItemVersion;
}

template <class Archive>
bool classVectorHasItemVersion(Archive& ar, bool plainClass) {
  const unsigned libraryVersion = libraryVersionOf(ar);
  if (libraryVersion <= 3) return false;
  if (libraryVersion == 4 && plainClass) return plainClassVectorHasItemVersion(ar);
  return true;
}

// 1.35 (4) wrote none; 1.36 to 1.40 (5) wrote one in both kinds; later binary
// archives write the values as one block without it, later XML archives keep it.
inline bool numberVectorHasItemVersion(unsigned libraryVersion, bool blockArchive) {
  if (libraryVersion == 5) return true;
  if (libraryVersion >= 6) return !blockArchive;
  return false;
}

// -----------------------------------------------------------------------------
// The wrappers
// -----------------------------------------------------------------------------

template <class T>
struct ClassVectorField {
  std::vector<T>& items;

  template <class Archive>
  void save(Archive& ar, const unsigned int version) const {
    boost::serialization::save(ar, static_cast<const std::vector<T>&>(items), version);
  }

  template <class Archive>
  void load(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    boost::serialization::collection_size_type count(0);
    ar >> boost::serialization::make_nvp("count", count);
    if (classVectorHasItemVersion(ar, PlainClassAt4<T>::value)) {
      boost::serialization::item_version_type itemVersion(0);
      ar >> boost::serialization::make_nvp("item_version", itemVersion);
    }
    const std::size_t n = count;
    requireCountFits(ar, n, 1);
    items.clear();
    // Grow with the data, not with the count: a lying count costs only the
    // items that really follow it.
    items.reserve(std::min<std::size_t>(n, 1024));
    for (std::size_t i = 0; i < n; ++i) {
      items.emplace_back();
      ar >> boost::serialization::make_nvp("item", items.back());
    }
  }

  BOOST_SERIALIZATION_SPLIT_MEMBER()
};

template <class T>
struct NumberVectorField {
  static_assert(std::is_arithmetic<T>::value, "numbers only");
  std::vector<T>& values;

  template <class Archive>
  void save(Archive& ar, const unsigned int version) const {
    boost::serialization::save(ar, static_cast<const std::vector<T>&>(values), version);
  }

  template <class Archive>
  void load(Archive& ar, const unsigned int) {
    typedef typename boost::serialization::use_array_optimization<Archive>::template apply<T>::type
        BlockArchive;
    boost::serialization::collection_size_type count(0);
    ar >> boost::serialization::make_nvp("count", count);
    if (numberVectorHasItemVersion(libraryVersionOf(ar), BlockArchive::value)) {
      boost::serialization::item_version_type itemVersion(0);
      ar >> boost::serialization::make_nvp("item_version", itemVersion);
    }
    const std::size_t n = count;
    requireCountFits(ar, n, BlockArchive::value ? sizeof(T) : 1);
    values.clear();
    values.resize(n);
    if (n > 0) {
      ar >> boost::serialization::make_array<T, boost::serialization::collection_size_type>(
                values.data(), count);
    }
  }

  BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// Stock std::vector<float> and <int> are object_serializable: no class preamble,
// yet a class number of their own in XML. The wrapper must match that.
namespace boost {
namespace serialization {
template <class T>
struct implementation_level_impl<const NumberVectorField<T>> {
  typedef mpl::integral_c_tag tag;
  typedef mpl::int_<object_serializable> type;
  BOOST_STATIC_CONSTANT(int, value = object_serializable);
};
}  // namespace serialization
}  // namespace boost

template <class Archive, class T>
void vectorField(Archive& ar, const char* name, std::vector<T>& v) {
  typedef typename std::conditional<std::is_arithmetic<T>::value, NumberVectorField<T>,
                                    ClassVectorField<T>>::type Field;
  Field field{v};
  ar& boost::serialization::make_nvp(name, field);
}

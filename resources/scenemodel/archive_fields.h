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

// Boost 1.35 wrote vectors of classes that have a trivial default constructor
// (only number members, no constructor) through its array path, without
// "item_version". The scene classes of that kind say so here, next to their
// definitions; the rule belongs to the class shape of the files' era, not to
// our C++ (our classes may zero their members without changing the format).
template <class T>
struct WrittenWithoutItemVersionAt4 : std::false_type {};

inline bool classVectorHasItemVersion(unsigned libraryVersion, bool withoutItemVersionAt4) {
  if (libraryVersion <= 3) return false;
  if (libraryVersion == 4) return !withoutItemVersionAt4;
  return true;
}

// 1.35 (4) wrote none; 1.36 to 1.40 (5) wrote one in both kinds; later binary
// archives write the values as one block without it, later XML archives keep it.
inline bool numberVectorHasItemVersion(unsigned libraryVersion, bool blockArchive) {
  if (libraryVersion == 5) return true;
  if (libraryVersion >= 6) return !blockArchive;
  return false;
}

template <class Archive>
unsigned libraryVersionOf(Archive& ar) {
  const boost::serialization::library_version_type version = ar.get_library_version();
  return static_cast<std::uint_least16_t>(version);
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
    if (classVectorHasItemVersion(libraryVersionOf(ar), WrittenWithoutItemVersionAt4<T>::value)) {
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

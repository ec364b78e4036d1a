#pragma once
// JSON read from outside (server answers) or from the preferences file: objects keep the
// order their members came in, lookups stay fast on objects with thousands of members,
// and reading never throws past the reader or recurses without limit.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace orlix {

// An insertion-ordered object whose lookups use a hash index once it has more than a few
// members, so reading an object of n members costs n, not n² as a plain ordered list does.
// The index is rebuilt lazily after an erase. Like the plain ordered list it is not safe
// to look up from two threads at once.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedOrderedMap : public nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
    static_assert(std::is_convertible_v<const Key&, std::string_view>, "keys are texts");
    using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;
    using Container = typename Base::Container;

    template <class K> static constexpr bool isKey = std::is_convertible_v<const K&, std::string_view>;

public:
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::size_type;
    using typename Base::value_type;

    using Base::Base;

    template <class K, std::enable_if_t<isKey<K>, int> = 0> std::pair<iterator, bool> emplace(K&& key, T&& value)
    {
        if (const std::size_t at = position(key); at != npos)
            return {this->begin() + static_cast<std::ptrdiff_t>(at), false};
        Container::emplace_back(std::forward<K>(key), std::forward<T>(value));
        noteAdded();
        return {std::prev(this->end()), true};
    }

    template <class K, std::enable_if_t<isKey<K>, int> = 0> T& operator[](K&& key)
    {
        return emplace(std::forward<K>(key), T {}).first->second;
    }

    template <class K, std::enable_if_t<isKey<K>, int> = 0> const T& operator[](const K& key) const { return at(key); }

    template <class K, std::enable_if_t<isKey<K>, int> = 0> T& at(const K& key)
    {
        const std::size_t found = position(key);
        if (found == npos)
            throw std::out_of_range("key not found");
        return Container::operator[](found).second;
    }

    template <class K, std::enable_if_t<isKey<K>, int> = 0> const T& at(const K& key) const
    {
        const std::size_t found = position(key);
        if (found == npos)
            throw std::out_of_range("key not found");
        return Container::operator[](found).second;
    }

    template <class K, std::enable_if_t<isKey<K>, int> = 0> iterator find(const K& key)
    {
        const std::size_t found = position(key);
        return found == npos ? this->end() : this->begin() + static_cast<std::ptrdiff_t>(found);
    }

    template <class K, std::enable_if_t<isKey<K>, int> = 0> const_iterator find(const K& key) const
    {
        const std::size_t found = position(key);
        return found == npos ? this->end() : this->begin() + static_cast<std::ptrdiff_t>(found);
    }

    template <class K, std::enable_if_t<isKey<K>, int> = 0> size_type count(const K& key) const
    {
        return position(key) == npos ? 0 : 1;
    }

    template <class K, std::enable_if_t<isKey<K>, int> = 0> size_type erase(const K& key)
    {
        const std::size_t found = position(key);
        if (found == npos)
            return 0;
        erase(this->begin() + static_cast<std::ptrdiff_t>(found));
        return 1;
    }

    iterator erase(iterator pos) { return erase(pos, std::next(pos)); }

    iterator erase(iterator first, iterator last)
    {
        dropIndex();
        return Base::erase(first, last);
    }

    template <class InputIt> void insert(InputIt first, InputIt last)
    {
        for (; first != last; ++first)
            insert(*first);
    }

    std::pair<iterator, bool> insert(const value_type& value) { return emplace(value.first, T(value.second)); }

    std::pair<iterator, bool> insert(value_type&& value) { return emplace(value.first, std::move(value.second)); }

    void clear() noexcept
    {
        Container::clear();
        dropIndex();
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr std::size_t indexFrom = 16; // below this a scan beats hashing

    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view> {}(key); }

    std::string_view keyAt(std::size_t at) const { return std::string_view(Container::operator[](at).first); }

    bool indexed() const { return _indexedCount == this->size() && _indexedCount >= indexFrom; }

    void buildIndex() const
    {
        _index.clear();
        _index.reserve(this->size());
        for (std::size_t at = 0; at < this->size(); ++at)
            _index.emplace(hashOf(keyAt(at)), at);
        _indexedCount = this->size();
    }

    void dropIndex() noexcept
    {
        _index.clear();
        _indexedCount = 0;
    }

    void noteAdded()
    {
        if (_indexedCount + 1 == this->size() && _indexedCount >= indexFrom) {
            _index.emplace(hashOf(keyAt(this->size() - 1)), this->size() - 1);
            ++_indexedCount;
        }
    }

    std::size_t position(std::string_view key) const
    {
        if (this->size() < indexFrom) {
            for (std::size_t at = 0; at < this->size(); ++at) {
                if (keyAt(at) == key)
                    return at;
            }
            return npos;
        }
        if (!indexed())
            buildIndex();
        const auto [first, last] = _index.equal_range(hashOf(key));
        for (auto it = first; it != last; ++it) {
            if (keyAt(it->second) == key)
                return it->second;
        }
        return npos;
    }

    mutable std::unordered_multimap<std::size_t, std::size_t> _index;
    mutable std::size_t _indexedCount = 0;
};

// Answers and stored entries: members in the order they were written.
using AnswerJson = nlohmann::basic_json<IndexedOrderedMap>;

// Deeper texts are refused before anything recurses over them.
inline constexpr int maxJsonDepth = 64;

// Why a text could not be read as JSON.
struct JsonReadFailure {
    enum class Kind { Invalid, TooDeep, OutOfRange } kind = Kind::Invalid;
    std::size_t at = 0; // byte position, for Invalid and OutOfRange
};

// Reads a whole JSON text. Never throws: an invalid text, a nesting deeper than
// maxJsonDepth and a number beyond the range of a double all come back as failures.
template <class JsonT> std::optional<JsonT> readJsonText(std::string_view text, JsonReadFailure* failure = nullptr)
{
    // The reader would take a NUL byte for the end of the text and ignore what follows;
    // valid JSON never holds one.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        if (failure)
            *failure = {JsonReadFailure::Kind::Invalid, nul + 1};
        return std::nullopt;
    }
    try {
        return JsonT::parse(text.begin(), text.end(), [](int depth, typename JsonT::parse_event_t, JsonT&) {
            if (depth > maxJsonDepth)
                throw std::length_error("nested too deeply");
            return true;
        });
    } catch (const std::length_error&) {
        if (failure)
            *failure = {JsonReadFailure::Kind::TooDeep, 0};
    } catch (const nlohmann::detail::parse_error& error) {
        if (failure)
            *failure = {JsonReadFailure::Kind::Invalid, error.byte};
    } catch (const nlohmann::detail::exception& error) {
        // A number beyond the range of a double, and whatever else the reader refuses.
        if (failure)
            *failure = {error.id == 406 ? JsonReadFailure::Kind::OutOfRange : JsonReadFailure::Kind::Invalid, 0};
    }
    return std::nullopt;
}

} // namespace orlix

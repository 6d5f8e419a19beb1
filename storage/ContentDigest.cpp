#include "storage/ContentDigest.h"

#define XXH_STATIC_LINKING_ONLY // for XXH3_state_t, held without a heap call of the library's
#include <xxhash.h>
#ifdef ORVANE_XXH_DISPATCH
// The shared library picks the widest vector unit of the processor at run time.
#include <xxh_x86dispatch.h>
#endif

struct ContentDigest::State
{
    XXH3_state_t xxh;
};

ContentDigest::ContentDigest() = default;
ContentDigest::~ContentDigest() = default;
ContentDigest::ContentDigest(ContentDigest&& other) noexcept = default;
ContentDigest& ContentDigest::operator=(ContentDigest&& other) noexcept = default;

void ContentDigest::add(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (!m_state) {
        m_state = std::make_unique<State>();
        XXH3_64bits_reset(&m_state->xxh);
    }
    XXH3_64bits_update(&m_state->xxh, bytes.data(), static_cast<size_t>(bytes.size()));
    m_length += bytes.size();
}

quint64 ContentDigest::value() const
{
    return m_state ? XXH3_64bits_digest(&m_state->xxh) : XXH3_64bits(nullptr, 0);
}

quint64 ContentDigest::of(QByteArrayView bytes)
{
    return XXH3_64bits(bytes.data(), static_cast<size_t>(bytes.size()));
}

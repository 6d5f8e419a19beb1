// A fuzzer that fails on one input only, for the test of the fuzz runner. The input is matched by
// its hash, so that libFuzzer cannot take the marker from the comparison and reach it by itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ULL;
    return hash;
}

constexpr char Marker[] = "orvane-abort-marker";
constexpr std::uint64_t MarkerHash = [] {
    std::uint8_t bytes[sizeof(Marker) - 1] = {};
    for (std::size_t i = 0; i < sizeof(bytes); ++i)
        bytes[i] = static_cast<std::uint8_t>(Marker[i]);
    return fnv1a(bytes, sizeof(bytes));
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fnv1a(data, size) == MarkerHash)
        std::abort();
    return 0;
}

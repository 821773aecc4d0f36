// Accelerometer simulation datagrams from bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/linux/AccelerometerSimulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lantern::UIAccelerationSimulation sample;
    if (lantern::AccelerometerSimulation::parseSample(std::string(reinterpret_cast<const char*>(data), size), sample))
    {
        if (!std::isfinite(sample.timestamp) || !std::isfinite(sample.x) || !std::isfinite(sample.y)
            || !std::isfinite(sample.z))
        {
            std::abort();  // a sample that reaches scripts must be finite
        }
    }
    return 0;
}

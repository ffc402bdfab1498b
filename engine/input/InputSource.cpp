#include "engine/input/InputSource.h"

#include "engine/input/Input.h"

namespace engine {

InputSource::~InputSource() {
    // A source that goes away while installed must not leave Input holding a dangling pointer.
    if (Input::Source() == this)
        Input::SetSource(nullptr);
}

}  // namespace engine

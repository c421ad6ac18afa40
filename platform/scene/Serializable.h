#pragma once

namespace Engine {

class FieldVisitor;

// Something with stored fields: components and configuration assets. Kept apart from the field
// visitor (platform/scene/Fields.h, which brings the JSON library) so that a header declaring a
// component stays light; the .cpp that reads the fields includes Fields.h.
class Serializable {
public:
    virtual ~Serializable() = default;
    virtual void Fields(FieldVisitor&) {}
};

}  // namespace Engine

#pragma once
#include <string>

namespace Engine {

// A component that can tell, once its prefab is built, that the designer left out a piece it
// needs. Loading a prefab asks every such component and fails with the file, the object and the
// answer, so a broken level never reaches play.
class IDataCheck {
public:
    virtual ~IDataCheck() = default;
    // Empty when everything is there; otherwise what is missing, as one short clause.
    virtual std::string MissingPiece() = 0;
};

}  // namespace Engine

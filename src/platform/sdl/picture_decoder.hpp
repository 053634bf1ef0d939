#pragma once
// Decodes downloaded pictures with SDL2_image, from memory. The header is read first and a side
// over the engine's limit is refused before the decoder allocates anything; what the decoder
// makes must match what the header declared.
#include "engine/picture.hpp"

namespace platform {

class SdlPictureDecoder : public engine::PictureDecoder {
  public:
    std::optional<engine::Picture> decode(std::string_view bytes,
                                          std::string& error) const override;
};

}  // namespace platform

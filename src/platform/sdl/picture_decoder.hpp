#pragma once
// Decodes downloaded pictures with SDL2_image, from memory. engine::checkPicture runs first and
// nothing it refuses reaches the library; a PNG is handed over with only the chunks drawing it
// needs. What the library makes must match what the header declared, and it goes straight into
// the picture's pixels (the decoded surface and the picture are the only full-size buffers).
// SDL2_image decodes without the video subsystem, so this runs on the engine's worker thread.
#include "engine/picture.hpp"

namespace platform {

class SdlPictureDecoder : public engine::PictureDecoder {
  public:
    SdlPictureDecoder();
    std::optional<engine::Picture> decode(std::string_view bytes,
                                          std::string& error) const override;
    // SDL keeps its error text per thread and frees it only for threads it started.
    void threadDone() const override;
};

}  // namespace platform

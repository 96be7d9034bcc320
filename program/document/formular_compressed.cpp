/*
 * Carries the pages' pictures to and from the compressed records of a form file. Writing passes on
 * one entry per page, in page order; reading matches records to pages by order alone, so the page
 * headers with their image marks must have been read before.
 */
#include "formular_compressed.h"

#include <new>
#include <vector>

#include "ansi_text.h"
#include "compressed_pictures.h"
#include "device.h"
#include "formular.h"
#include "string_ids.h"
#include "util.h"

namespace zorvan {

int writeCompressedImages(Formular& form, int file, Progress& meter) {
    std::vector<Image*> images;
    // The entry is null for a page without an image, so an entry's index stays the page's index.
    for (int i = 0; i < form.pageCount; ++i)
        images.push_back(form.page(i)());
    return writeCompressedPictures(file, images, meter);
}

unsigned short readCompressedImages(Formular& form, int file, const Device& device,
                                    Progress& meter) {
    using State = ReadPicture::State;
    std::vector<int> marked;
    for (int i = 0; i < form.pageCount; ++i)
        if (form.page(i).hasImageMark())
            marked.push_back(i);
    std::vector<ReadPicture> pictures =
        readCompressedPictures(file, static_cast<int>(marked.size()), meter);
    unsigned short lost = 0;
    bool failed = false; // a picture could not be adapted: the later ones go too
    // The k-th picture belongs to the k-th marked page: with marks on pages 0, 2 and 5,
    // pictures[1] goes to page 2.
    for (std::size_t k = 0; k < marked.size(); ++k) {
        const int index = marked[k];
        Page& page = form.page(index);
        ReadPicture& picture = pictures[k];
        const std::string name = platform::hostNameForText(form.fname);
        if (picture.state == State::Damaged)
            printError(kMsgFileDamaged, name);
        else if (picture.state == State::BadStream)
            printError(kMsgPictureNotDecoded, name, index + 1);
        else if (picture.state == State::NoMemory)
            printError(kMsgOutOfMemory, static_cast<long>(picture.size));
        Image* image = nullptr;
        // A picture that was not read leaves `failed` as it is, so a later one can still be taken;
        // a failed allocation or adaptation drops all that follow.
        if (picture.state == State::Read && !failed) {
            image = new (std::nothrow) Image;
            if (image) {
                image->setDib(std::move(picture.dib), picture.size);
                if (image->mkMemHdc(device, form.getWidth(index), form.getHeight(index), meter) !=
                    0) {
                    // The page has not been given the image yet, so it is deleted here.
                    delete image;
                    image = nullptr;
                }
            }
            failed = image == nullptr;
        }
        page.newImage(image);
        if (!image)
            ++lost;
    }
    return lost;
}

} // namespace zorvan

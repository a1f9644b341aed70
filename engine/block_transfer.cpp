#include "engine/block_transfer.h"

#include <exception>

namespace tarvilon {

void TBlockTransfer::TransferBlocks(const std::string& inputName, const std::string& outputName, TCount count,
                                    TCipherDirection direction) {
    try {
        input_.Reset(inputName);
        const CharMap& map = CipherMap(direction);
        for (int p = 1; p <= count; ++p) block_[p] = map[input_.Read()];
        // While the input is still open, so that an output that is the input
        // itself fails here, before anything is written.
        output_.Rewrite(outputName);
        input_.Close();
        for (int p = 1; p <= count; ++p) output_.Write(block_[p]);
        output_.Close();
    } catch (...) {
        input_.Discard();
        output_.Discard();
        throw;
    }
}

void TBlockTransfer::CloseTransfer() {
    std::exception_ptr first;
    for (TextFile* file : {&input_, &output_}) {
        try {
            file->Close();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace tarvilon

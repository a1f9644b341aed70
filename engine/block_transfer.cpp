#include "engine/block_transfer.h"

#include <exception>

namespace tarvilon {

void TBlockTransfer::TransferBlocks(const std::string& inputName, const std::string& outputName,
                                    TCount count, TCipherDirection direction) {
    try {
        input_.Reset(inputName);
        const CharMap& map = CipherMap(direction);
        for (int p = 1; p <= count; ++p) block_[p] = map[input_.Read()];
        output_.Rewrite(outputName);
        for (int p = 1; p <= count; ++p) output_.Write(block_[p]);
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

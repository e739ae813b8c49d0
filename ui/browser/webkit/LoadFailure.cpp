/*
 * Builds the small HTML page shown when a page cannot load: a fixed first paragraph saying it
 * could not be loaded, then a second paragraph giving the reason for the LoadFailure, in
 * Indonesian.
 */
#include "ui/browser/webkit/LoadFailure.h"

namespace zq {

std::string LoadFailureHtml(LoadFailure failure) {
    // Kept for LoadFailure::Other, which leaves it unchanged.
    const char* reason = "Terjadi kesalahan saat menghubungi server Zentra.";
    switch (failure) {
        case LoadFailure::NoAnswer: reason = "Server Zentra tidak menjawab."; break;
        case LoadFailure::Refused: reason = "Server Zentra menolak sambungan."; break;
        case LoadFailure::NameNotFound: reason = "Alamat server Zentra tidak ditemukan."; break;
        case LoadFailure::TooLarge: reason = "Halaman yang dikirim server terlalu besar."; break;
        case LoadFailure::NoConnection: reason = "Tidak ada sambungan ke internet."; break;
        case LoadFailure::Untrusted: reason = "Sambungan ke server Zentra tidak aman."; break;
        case LoadFailure::Unresponsive: reason = "Halaman dari server Zentra berhenti menanggapi."; break;
        case LoadFailure::Other: break;
    }
    // The reason goes into the markup as it stands, so each reason must stay plain text.
    return std::string("<p>Halaman pemakaian Zentra tidak dapat dimuat.</p><p>") + reason + "</p>";
}

}  // namespace zq

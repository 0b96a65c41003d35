/*
 * Fills a sheet from each share request the service hands over and sends the sheet's buttons back
 * to that service. start installs a callback through which the service reaches show; show keeps a
 * copy of the request, and the open, folder and copy handlers work from that copy, so they have
 * something to act on only after a first request. Closing hides the sheet and drops its picture
 * but keeps the request.
 */
#include "app/over_app/share_panel.hpp"

#include "app/history/show_toast.hpp"
#include "app/over_app/shared_picture.hpp"

namespace pm::app {

SharePanel::~SharePanel() {
    // The installed callback holds this object's address, so it is withdrawn before the object
    // goes. service_ is still null when start never ran.
    if (service_) service_->setView(nullptr);
}

void SharePanel::describe(engine::Description& d) {
    d.bind("Sheet", Sheet);
    d.bind("Picture", Picture);
    d.bind("NoPicture", NoPicture);
    d.bind("SubjectText", SubjectText);
    d.bind("MessageText", MessageText);
    d.bind("LinkText", LinkText);
    d.bind("PathText", PathText);
    d.handler("OpenPicture", [this] { OpenPicture(); });
    d.handler("OpenFolder", [this] { OpenFolder(); });
    d.handler("CopyText", [this] { CopyText(); });
    d.handler("CloseShare", [this] { CloseShare(); });
}

void SharePanel::start() {
    service_ = services().share;
    service_->setView([this](const platform::ShareRequest& r) { show(r); });
}

void SharePanel::show(const platform::ShareRequest& request) {
    // A sheet already open shows the new request instead.
    request_ = request;
    SubjectText->setText(request.subject);
    MessageText->setText(request.text);
    LinkText->setText(request.link);
    PathText->setText(std::filesystem::absolute(request.file).string());
    // Dropped before the load, so that a failed read leaves no picture and NoPicture is shown
    // instead of the previous request's image.
    Picture->picture.reset();
    try {
        Picture->picture =
            engine::Picture::fromTexture(std::make_shared<platform::Texture>(
                                             readSharedPicture(*services().images, request.file)),
                                         request.file.string());
    } catch (const std::exception& e) {
        // The sheet still opens: the message and the buttons do not need the picture.
        services().log->log("share sheet: cannot show " + request.file.string() + ": " + e.what());
    }
    NoPicture->setShown(!Picture->picture);
    Picture->setShown(Picture->picture != nullptr);
    Sheet->setShown(true);
}

std::string SharePanel::clipboardText(const platform::ShareRequest& r) {
    std::string text = r.subject;
    // An empty part adds no blank line: subject "A", no text and link "B" give "A", "B" and the
    // path on three lines.
    for (const std::string* part : {&r.text, &r.link})
        if (!part->empty()) text += (text.empty() ? "" : "\n") + *part;
    return text + (text.empty() ? "" : "\n") + std::filesystem::absolute(r.file).string();
}

void SharePanel::OpenPicture() {
    service_->open(request_.file);
}

void SharePanel::OpenFolder() {
    service_->open(std::filesystem::absolute(request_.file).parent_path());
}

void SharePanel::CopyText() {
    if (service_->copy(clipboardText(request_))) {
        ShowToast(*services().bridge, services().tr("Copied to the clipboard"));
    } else {
        services().log->log("share sheet: the clipboard refused the text");
        ShowToast(*services().bridge, services().tr("Could not copy to the clipboard"));
    }
}

void SharePanel::CloseShare() {
    Sheet->setShown(false);
    // The picture may be large; a closed sheet keeps none.
    Picture->picture.reset();
    services().log->log("share sheet: closed");
}

}  // namespace pm::app

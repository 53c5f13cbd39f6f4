/*
 * Reads USB packets on a thread of its own into a mutex-guarded queue. After each packet or
 * failure it posts a notification to the GUI thread, which collects the packets with TakePackets.
 * Start and Stop run and join the thread. The shared alive_ flag keeps posted notifications from
 * running after the object is destroyed.
 */
#include "gps/usb_read_thread.h"

CUsbReadThread::CUsbReadThread(CSerCom& port, GuiPoster& poster, std::function<void()> notify)
    : port_(port), poster_(poster), notify_(std::move(notify)) {}

CUsbReadThread::~CUsbReadThread() {
    // Joining first means Run posts nothing more. Notifications already posted then see alive_ as
    // false.
    Stop();
    *alive_ = false;
}

void CUsbReadThread::Start() {
    // A thread that is running is not started a second time.
    if (thread_.joinable()) return;
    stop_ = false;
    failed_ = false;
    thread_ = std::thread([this] { Run(); });
}

void CUsbReadThread::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

std::vector<std::vector<uint8_t>> CUsbReadThread::TakePackets() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::vector<uint8_t>> out(std::make_move_iterator(packets_.begin()),
                                          std::make_move_iterator(packets_.end()));
    packets_.clear();
    return out;
}

void CUsbReadThread::Run() {
    std::vector<uint8_t> buffer(4096);
    while (!stop_) {
        size_t received = 0;
        if (!port_.ReadUSBPacket(pipe_, buffer.data(), buffer.size(), received)) {
            // A quiet receiver lets a read time out; the thread reads on. The
            // port keeps any other failure for the user-interface thread.
            if (port_.UsbReadTimedOut()) continue;
            failed_ = true;
        } else {
            std::lock_guard<std::mutex> lock(mutex_);
            // Only the received bytes are queued, and the 4096-byte buffer is reused for the next
            // read.
            packets_.emplace_back(buffer.begin(), buffer.begin() + static_cast<long>(received));
        }
        // Copies are captured rather than this, so a late notification never touches the object.
        auto alive = alive_;
        auto notify = notify_;
        poster_.Post([alive, notify] {
            if (*alive && notify) notify();
        });
        if (failed_) break;
    }
}

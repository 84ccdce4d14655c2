#include "os/hamlib_rig.h"

#include <hamlib/rig.h>
#include <sys/socket.h>

#include <algorithm>
#include <clocale>
#include <mutex>

namespace keybook {
namespace {

// Short enough that a rig that went away is noticed within a poll or two.
constexpr const char* kTimeoutMs = "800";

void quietHamlib() {
    static std::once_flag once;
    std::call_once(once, [] { rig_set_debug(RIG_DEBUG_NONE); });
}

bool setConf(RIG* rig, const char* name, const std::string& value) {
    const token_t token = rig_token_lookup(rig, name);
    return token != RIG_CONF_END && rig_set_conf(rig, token, value.c_str()) == RIG_OK;
}

}  // namespace

HamlibRig::HamlibRig() {
    quietHamlib();
    // Hamlib switches LC_NUMERIC to "C" around its calls and back through a pointer that the
    // switch itself frees, unless "C" is in force already. Made here, on the window's thread
    // before any rig thread runs; the program formats no numbers through the C locale.
    std::setlocale(LC_NUMERIC, "C");
}

HamlibRig::~HamlibRig() { close(); }

bool HamlibRig::open(const RigSettings& s, std::string& why) {
    close();
    RIG* rig = rig_init(static_cast<rig_model_t>(s.model));
    if (!rig) {
        why = "Hamlib knows no rig model " + std::to_string(s.model);
        return false;
    }
    if (!s.port.empty()) setConf(rig, "rig_pathname", s.port);
    if (s.serialSpeed > 0) setConf(rig, "serial_speed", std::to_string(s.serialSpeed));
    setConf(rig, "timeout", kTimeoutMs);
    setConf(rig, "retry", "0");
    if (const int rc = rig_open(rig); rc != RIG_OK) {
        why = rigerror(rc);
        rig_cleanup(rig);
        return false;
    }
    rig_ = rig;
    if (rig->state.rigport.type.rig == RIG_PORT_NETWORK) {
        std::lock_guard lock(socketMutex_);
        socket_ = rig->state.rigport.fd;
    }
    return true;
}

void HamlibRig::close() {
    if (!rig_) return;
    {
        std::lock_guard lock(socketMutex_);
        socket_ = -1;
    }
    rig_close(rig_);
    rig_cleanup(rig_);
    rig_ = nullptr;
}

std::optional<RigReading> HamlibRig::read(std::string& why) {
    if (!rig_) {
        why = "not open";
        return std::nullopt;
    }
    freq_t hertz = 0;
    if (const int rc = rig_get_freq(rig_, RIG_VFO_CURR, &hertz); rc != RIG_OK) {
        why = rigerror(rc);
        return std::nullopt;
    }
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    if (const int rc = rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width); rc != RIG_OK) {
        why = rigerror(rc);
        return std::nullopt;
    }
    return RigReading{static_cast<long long>(hertz + 0.5), rig_strrmode(mode)};
}

bool HamlibRig::tune(long long hertz) {
    return rig_ && rig_set_freq(rig_, RIG_VFO_CURR, static_cast<freq_t>(hertz)) == RIG_OK;
}

bool HamlibRig::setMode(const std::string& mode) {
    const rmode_t m = rig_parse_mode(mode.c_str());
    return rig_ && m != RIG_MODE_NONE &&
           rig_set_mode(rig_, RIG_VFO_CURR, m, RIG_PASSBAND_NOCHANGE) == RIG_OK;
}

// Hamlib's own table of what the model's backend can do: a rigctld (model 2) always says
// yes, and the radio behind it answers each command for itself.
bool HamlibRig::keysMorse() const { return rig_ && rig_->caps->send_morse != nullptr; }

bool HamlibRig::sendMorse(const std::string& text) {
    return rig_ && rig_send_morse(rig_, RIG_VFO_CURR, text.c_str()) == RIG_OK;
}

bool HamlibRig::stopMorse() {
    return rig_ && rig_stop_morse(rig_, RIG_VFO_CURR) == RIG_OK;
}

bool HamlibRig::setMorseSpeed(int wpm) {
    value_t value{};
    value.i = wpm;
    return rig_ && rig_set_level(rig_, RIG_VFO_CURR, RIG_LEVEL_KEYSPD, value) == RIG_OK;
}

void HamlibRig::interrupt() {
    // Reading only: Hamlib's own goodbye on close still goes out. A read under way ends at
    // once; the socket itself stays Hamlib's to close.
    std::lock_guard lock(socketMutex_);
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RD);
}

std::vector<RigModel> hamlibModels() {
    quietHamlib();
    static std::once_flag loaded;
    std::call_once(loaded, [] { rig_load_all_backends(); });
    std::vector<RigModel> models;
    rig_list_foreach(
        [](const rig_caps* caps, rig_ptr_t data) {
            static_cast<std::vector<RigModel>*>(data)->push_back(
                {static_cast<int>(caps->rig_model), caps->mfg_name, caps->model_name});
            return 1;  // go on
        },
        &models);
    std::sort(models.begin(), models.end(),
              [](const RigModel& a, const RigModel& b) { return a.number < b.number; });
    return models;
}

}  // namespace keybook

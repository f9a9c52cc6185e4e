/*
 * Crosses services, call names, shapes and the two AMF encodings into one flat list of sweeps,
 * then turns each into a family whose case is made only when it is measured.
 */
#include "ChannelSweep.h"

#include "SweepCalls.h"

namespace ChannelSweep {

namespace {

// A name no service lists: what the connection does with a call it hands to nobody.
const char* const Unlisted = "unlisted";

} // namespace

QList<Sweep> sweeps()
{
    using ServiceClients::Service;
    using SweepCalls::Encoding;
    QList<Sweep> all;
    // A service with 5 listed calls gives 6 names, and so 12 families for each shape. Sweeps of
    // one call stay adjacent, which the fuzz corpus relies on to merge them.
    for (const Service service : ServiceClients::services()) {
        const QStringList calls = ServiceClients::calls(service) << QLatin1String(Unlisted);
        for (const QString& call : calls)
            for (const SweepCalls::Shape& shape : SweepCalls::shapes())
                for (const Encoding encoding : {Encoding::Amf0, Encoding::Amf3}) {
                    const QString name = QStringLiteral("sweep.rtmp.%1.%2.%3.%4")
                                             .arg(ServiceClients::name(service), call, SweepCalls::name(shape),
                                                  SweepCalls::name(encoding));
                    // Captures by value, because the input is built long after these loop
                    // variables are gone.
                    const RtmpServiceCase::Build build = [call, shape, encoding](qsizetype bytes) {
                        return SweepCalls::build(call, shape, encoding, bytes);
                    };
                    all.push_back({name, service, call, build});
                }
    }
    return all;
}

void addFamilies(std::vector<Family>& all)
{
    for (const Sweep& sweep : sweeps())
        all.push_back(family<ChannelServiceCase>(sweep.family, sweep.service, sweep.build));
}

} // namespace ChannelSweep

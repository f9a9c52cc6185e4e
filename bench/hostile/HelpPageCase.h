#pragma once

#include <QString>

#include "HostileCase.h"
#include "PhoneWindow.h"

class xinshouzhinan;

// A help page of the newcomer guide (`xinshouzhinan::LoadHtmlComplete`) that is one unbroken
// run, shown and painted. The baseline is Qt's HTML reader taking the same page into a
// document that is never laid out.
class HelpPageCase : public HostileCase {
public:
    HelpPageCase();
    // A page whose paragraph is one unbroken run of `bytes` letters.
    static QString page(qsizetype bytes);

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    void reset() override;
    bool bare() override;

private:
    PhoneWindow m_phone;
    xinshouzhinan* m_guide;
    QString m_page;
};

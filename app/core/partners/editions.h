#pragma once

#include "core/partners/partner_params.h"

// The eight editions. Each fixes its values at construction; contact details and links come from
// AppSettings, except the pages an edition does not offer, which stay empty.

class TutorellaParams final : public PartnerParams
{
    Q_OBJECT
public:
    TutorellaParams();
};

class BrightpathParams final : public PartnerParams
{
    Q_OBJECT
public:
    BrightpathParams();
};

class VeloraParams final : public PartnerParams
{
    Q_OBJECT
public:
    VeloraParams();
};

class OrvaneParams final : public PartnerParams
{
    Q_OBJECT
public:
    OrvaneParams();
};

class ZentriParams final : public PartnerParams
{
    Q_OBJECT
public:
    ZentriParams();
};

class CalyxoParams final : public PartnerParams
{
    Q_OBJECT
public:
    CalyxoParams();
};

class PemberlyParams final : public PartnerParams
{
    Q_OBJECT
public:
    PemberlyParams();
};

class NorthgateParams final : public PartnerParams
{
    Q_OBJECT
public:
    NorthgateParams();
};

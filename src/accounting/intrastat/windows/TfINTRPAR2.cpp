#include "accounting/intrastat/windows/TfINTRPAR2.h"

#include "accounting/intrastat/TDeclaracionIntrastat.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <QBoxLayout>
#include <QPushButton>

namespace
{
const char* const kClave[] = {"TipoTransaccion", "Ejercicio", "Mes", "NumeroPeriodo", "Caracter"};

QList<TColumnaMaestro> Columnas()
{
    QStringList periodos;
    for (int i = 1; i <= 9; ++i)
        periodos << QString::number(i);
    const auto c = [](const char* campo, const char* titulo, const QStringList& lista = {}) {
        return TColumnaMaestro{QString::fromLatin1(campo), QString::fromUtf8(titulo), lista};
    };
    return {c("TipoTransaccion", "Tipo Transacción", {QStringLiteral("Expedicion"), QStringLiteral("Importacion")}),
            c("Ejercicio", "Ejercicio"),
            c("Mes", "Mes"),
            c("NumeroPeriodo", "N.Periodo", periodos),
            c("Caracter", "Carácter", TDeclaracionIntrastat::Caracteres()),
            c("NumeroPartida", "N.Partida"),
            c("CodigoMercancia", "C.Mercancia"),
            c("Descripcion", "Desc."),
            c("CodigoEstado", "C.Estado"),
            c("CodigoProvincia", "C.Provincia"),
            c("CondicionesEntrega", "Cond. Entrega"),
            c("NaturalezaTransaccion", "Nat. Transacción"),
            c("ModalidadTransporte", "Mod. Transporte"),
            c("PuertoAeropuerto", "Puerto/Aeropuerto"),
            c("PaisOrigen", "País Origen"),
            c("RegimenEstadistico", "Reg. Estadístico"),
            c("MasaNeta", "Masa Neta"),
            c("UnidadSuplementaria", "Und. Suplementaria"),
            c("ImporteFacturado", "Imp. Facturado"),
            c("ValorEstadistico", "Valor Estadístico"),
            c("DocumentoOrigen", "Doc. Origen"),
            c("NIFOperador", "NIF Operador")};
}
} // namespace

TfINTRPAR2::TfINTRPAR2(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfINTRPAR2"), QStringLiteral("INTRSTAT"), QStringLiteral("NumeroPartida"),
                       TTipoClave::Entero32, Columnas(), parent)
{
    Textos = {QStringLiteral("Intrastat: Introducción de Partidas"),
              QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o porque el "
                             "dato introducido no es válido !"),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    pbImportar_Albaranes = new QPushButton(QStringLiteral("Importar Albaranes"), Cuerpo());
    pbImportar_Albaranes->setObjectName(QStringLiteral("pbImportar_Albaranes"));
    pbImportar_Albaranes->setToolTip(QStringLiteral("Importar Albaranes"));
    pbImportar2_Entradas = new QPushButton(QStringLiteral("Importar Entradas"), Cuerpo());
    pbImportar2_Entradas->setObjectName(QStringLiteral("pbImportar2_Entradas"));
    pbImportar2_Entradas->setToolTip(QStringLiteral("Importar Entradas"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(pbImportar_Albaranes);
    botones->addWidget(pbImportar2_Entradas);
    botones->addStretch();
    if (auto* cuerpo = qobject_cast<QBoxLayout*>(Cuerpo()->layout()))
        cuerpo->insertLayout(0, botones);
    connect(pbImportar_Albaranes, &QPushButton::clicked, this, [this] { pbImportar_AlbaranesClick(); });
    connect(pbImportar2_Entradas, &QPushButton::clicked, this, [this] { pbImportar2_EntradasClick(); });
    Iniciar();
    if (Table1->Database())
        m_importacion = std::make_unique<TImportacionIntrastat>(Table1->Database());
}

QVariantMap TfINTRPAR2::ValoresNuevaFila() const
{
    const QDate hoy = Hoy();
    return {{QStringLiteral("TipoTransaccion"), QStringLiteral("Expedicion")},
            {QStringLiteral("Ejercicio"), hoy.year()},
            {QStringLiteral("Mes"), hoy.month()},
            {QStringLiteral("NumeroPeriodo"), QStringLiteral("1")},
            {QStringLiteral("Caracter"), QStringLiteral("Normal")},
            {QStringLiteral("NumeroPartida"), 1}};
}

bool TfINTRPAR2::ExisteClave(const QVariant& Valor)
{
    TSqlConnection* conexion = Table1->Conexion();
    if (!conexion)
        return false;
    QVariantList valores;
    for (const char* campo : kClave)
        valores << Table1->FieldByName(QString::fromLatin1(campo))->Value();
    valores << Valor;
    const TSqlResult r = conexion->Execute(
        QStringLiteral("SELECT COUNT(*) FROM ") + Table1->TableName() +
            QStringLiteral(" WHERE TipoTransaccion = ? AND Ejercicio = ? AND Mes = ? AND NumeroPeriodo = ? AND "
                           "Caracter = ? AND NumeroPartida = ?"),
        valores);
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}

bool TfINTRPAR2::ComprobarColumna(const QString& Campo)
{
    if (Campo == QLatin1String("TipoTransaccion") && Table1->FieldByName(Campo)->AsString().isEmpty()) {
        Table1->Cancel();
        return false;
    }
    if (Campo == QLatin1String("Ejercicio") || Campo == QLatin1String("Mes")) {
        const int v = Table1->FieldByName(Campo)->AsInteger();
        if (v < 1 || v > 9999) {
            MensajeAviso(QStringLiteral("¡ El valor debe estar entre 1 y 9999 !"));
            return false;
        }
    }
    if (Campo == QLatin1String("CodigoMercancia"))
        DescripcionDeMercancia();
    return true;
}

bool TfINTRPAR2::ComprobarFila()
{
    // The item number is a small integer of the database.
    const int numero = Table1->FieldByName(QStringLiteral("NumeroPartida"))->AsInteger();
    if (numero < 1 || numero > 32767) {
        MensajeAviso(QStringLiteral("¡ El valor debe estar entre 1 y 32767 !"));
        return false;
    }
    if (Table1->FieldByName(QStringLiteral("Descripcion"))->AsString().isEmpty())
        DescripcionDeMercancia();
    return true;
}

void TfINTRPAR2::DescripcionDeMercancia()
{
    TSqlConnection* conexion = Table1->Conexion();
    if (!conexion)
        return;
    const TSqlResult r = conexion->Execute(QStringLiteral("SELECT Descripcion FROM MERCNCIA WHERE CodigoMercancia = ?"),
                                           {Table1->FieldByName(QStringLiteral("CodigoMercancia"))->AsString()});
    if (r.ok && !r.rows.isEmpty())
        Table1->FieldByName(QStringLiteral("Descripcion"))->SetValue(r.rows[0][0]);
}

void TfINTRPAR2::pbImportar_AlbaranesClick(QObject*)
{
    Importar(TImportacionIntrastat::Albaranes);
}

void TfINTRPAR2::pbImportar2_EntradasClick(QObject*)
{
    Importar(TImportacionIntrastat::Entradas);
}

void TfINTRPAR2::Importar(TImportacionIntrastat::TOrigen Origen)
{
    if (!m_importacion)
        return;
    // Read-only users see items but make none.
    if (ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Caption(), QStringLiteral("Silenciosa")) ==
                           QLatin1String("Solo Lectura")) {
        MensajeAviso(QStringLiteral("¡ No tiene permiso para importar partidas !"));
        return;
    }
    const QDate hoy = Hoy();
    QString ejercicio = QString::number(hoy.year());
    MensajePeticion(QStringLiteral("Ejercicio:"), ejercicio);
    QString mes = QString::number(hoy.month());
    MensajePeticion(QStringLiteral("Mes:"), mes);
    const TImportacionIntrastat::TResultado r = m_importacion->Importar(
        Origen, TImportacionIntrastat::EjercicioRespondido(ejercicio, hoy), TImportacionIntrastat::MesRespondido(mes, hoy));
    if (!r.Ok())
        MensajeError(r.Error);
    else if (!r.SinCodigoMercancia.isEmpty())
        MensajeAviso(QStringLiteral("Líneas sin código de mercancía válido, no importadas: ") +
                     r.SinCodigoMercancia.join(QStringLiteral(", ")));
    Table1->Refresh();
}

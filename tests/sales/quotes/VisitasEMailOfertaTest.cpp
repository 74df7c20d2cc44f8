// A customer's next visit (the rule alone, then read from the customer and its visits on both
// engines) and the quote e-mail around the quote listing.
#include "OfertasFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{
// The last visit in most of the fixed cases. Being a Monday, it makes the sums easy to follow:
// plus 7 is Monday 15, plus 9 is Wednesday 17.
const QDate kLunes8(2024, 1, 8);
const QDate kHoyVisitas(2024, 1, 10); // a Wednesday
} // namespace

// The rule is called directly with its data and today's date, with no database, so this test is
// not run per engine.
TEST(ProximaVisitaTest, CasosFechados)
{
    struct Caso {
        const char* nombre;
        TDatosVisita datos;
        QDate hoy, esperada;
    };
    // The data are given as planned date, last visit, frequency and days. First case: Monday 8 + 7
    // = Monday 15, and the first listed day from there on is X, Wednesday 17. With only L and 9
    // days, Wednesday 17 is past Monday, so it moves to Monday 22; with no days it goes to that
    // week's Sunday 21.
    const Caso casos[] = {
        {"cada 7, X y V", {{}, kLunes8, 7, "X,V"}, kHoyVisitas, QDate(2024, 1, 17)},
        {"cada 9, solo L", {{}, kLunes8, 9, "L"}, kHoyVisitas, QDate(2024, 1, 22)},
        {"cada 9, sin días", {{}, kLunes8, 9, ""}, kHoyVisitas, QDate(2024, 1, 21)},
        {"prevista hoy se mantiene", {kHoyVisitas, kLunes8, 7, "L"}, kHoyVisitas, kHoyVisitas},
        {"prevista futura se mantiene", {QDate(2024, 2, 1), kLunes8, 7, "L"}, kHoyVisitas, QDate(2024, 2, 1)},
        {"prevista ayer se recalcula", {kHoyVisitas.addDays(-1), kLunes8, 7, "X,V"}, kHoyVisitas, QDate(2024, 1, 17)},
        // Visited on the planned day: the planned date is spent.
        {"visitado el día previsto", {kHoyVisitas, kHoyVisitas, 7, "X"}, kHoyVisitas, QDate(2024, 1, 17)},
        // No visits: today plus the frequency (Wednesday 17), moved to Friday.
        {"sin visitas", {{}, {}, 7, "V"}, kHoyVisitas, QDate(2024, 1, 19)},
        // F = Tuesday 16: V (5) >= 2 comes first although L is listed.
        {"V,L con F martes", {{}, kLunes8, 8, "V,L"}, kHoyVisitas, QDate(2024, 1, 19)},
        {"ningún día posterior: primero de la semana siguiente", {{}, kLunes8, 10, "L,M"}, kHoyVisitas,
         QDate(2024, 1, 22)},
        {"un día ilegible corta la lista", {{}, kLunes8, 7, "Q,X"}, kHoyVisitas, QDate(2024, 1, 21)},
    };
    // EXPECT with the case's name lets the remaining cases run after a failure and says which one
    // it was.
    for (const Caso& c : casos)
        EXPECT_EQ(ProximaVisita(c.datos, c.hoy), c.esperada) << c.nombre;
}

class VisitasOfertaTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("VISITA");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno')");
    }
    void Visita(int numero, int cliente, const QDate& fecha)
    {
        Ejecutar("INSERT INTO VISITA (NumeroVisita, CodigoCliente, Fecha) VALUES (?, ?, ?)",
                 {numero, cliente, QDateTime(fecha, QTime(0, 0))});
    }
    // Rewrites the planning of an existing customer, so one customer can go through several
    // situations. The frequency is passed as text, which allows a value that is not a number.
    void Planificacion(int cliente, const QVariant& prevista, const QString& frecuencia, const QString& dias)
    {
        Ejecutar("UPDATE CLIENTE SET FechaProximaVisita = ?, FrecuenciaVisita = ?, DiasVisita = ? WHERE Codigo = ?",
                 {prevista, frecuencia, dias, cliente});
    }
};

// The same rule fed from CLIENTE and VISITA. The steps build on each other: visits added early
// still count in the later checks.
TEST_P(VisitasOfertaTest, DesdeElClienteYSusVisitas)
{
    // Customer 0, an unknown customer and a customer without visits give an invalid date, not an
    // error.
    EXPECT_FALSE(ofertas->FechaProximaVisita(0, kHoyVisitas).isValid());
    EXPECT_FALSE(ofertas->FechaProximaVisita(4040, kHoyVisitas).isValid());
    EXPECT_FALSE(ofertas->FechaUltimaVisita(1).isValid());
    // No visits yet: from today.
    Planificacion(1, QVariant(QMetaType::fromType<QDateTime>()), "7", "V");
    // Wednesday 10 + 7 = Wednesday 17, moved to Friday 19.
    EXPECT_EQ(ofertas->FechaProximaVisita(1, kHoyVisitas), QDate(2024, 1, 19));
    // Two visits of the customer, of which the latest must count, and a later one of another
    // customer.
    Visita(1, 1, QDate(2024, 1, 1));
    Visita(2, 1, kLunes8);
    Visita(3, 2, QDate(2024, 1, 9)); // another customer's
    Planificacion(1, QVariant(QMetaType::fromType<QDateTime>()), "7", "X,V");
    // The last visit is checked by itself because the next date would not reveal a mix-up: from
    // the other customer's 9th, plus 7 is Tuesday 16, which also moves to Wednesday 17.
    EXPECT_EQ(ofertas->FechaUltimaVisita(1), kLunes8);
    EXPECT_EQ(ofertas->FechaProximaVisita(1, kHoyVisitas), QDate(2024, 1, 17));
    // A planned date still ahead stands; one that has passed does not.
    Planificacion(1, QDateTime(kHoyVisitas, QTime(0, 0)), "7", "X,V");
    EXPECT_EQ(ofertas->FechaProximaVisita(1, kHoyVisitas), kHoyVisitas);
    // The 9th is later than the last visit but before today, so it is dropped and the date is
    // worked out again from the 8th.
    Planificacion(1, QDateTime(kHoyVisitas.addDays(-1), QTime(0, 0)), "7", "X,V");
    EXPECT_EQ(ofertas->FechaProximaVisita(1, kHoyVisitas), QDate(2024, 1, 17));
    // A frequency that does not read counts as 0: the last visit's week, next Friday.
    Planificacion(1, QVariant(QMetaType::fromType<QDateTime>()), "x", "V");
    EXPECT_EQ(ofertas->FechaProximaVisita(1, kHoyVisitas), QDate(2024, 1, 12));
}

// The quote e-mail around the listing: the right it needs, a listing that printed nothing, a
// failed send, a send; the listing and the e-mail service scripted, the PDF folder checked empty.
class EMailOfertaTest : public OfertasTest
{
protected:
    void SetUp() override
    {
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Customer, agent and account manager have different numbers, so arguments passed in the
        // wrong order to the listing would be noticed.
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoAgente, CodigoResponsableCuenta, "
                 "FechaOferta, CodigoMoneda, Cambio, EstadoGlobal) VALUES (57, 1, 3, 4, ?, 1, 1, 'Ofertada')",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        // The temporary folder is a setting shared by the whole process. It is pointed at this
        // test's own folder so that leftovers can be found, and put back in TearDown.
        carpetaAnterior = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.path();
        // Records which right was asked for and answers with the flag the test has set.
        facturacion->AccesoPrograma = [this](const QString& titulo) {
            derecho = titulo;
            return permitido;
        };
        facturacion->EnviarEMail = [this](const QString& datos, const QString&, QString& error) {
            progreso.llamadas << "[envío]";
            peticion = datos;
            // The attachment has to be measured during the call: the PDF is expected to be gone
            // once the sending has returned.
            adjuntoEscrito = QFileInfo(ValorClave("ArchivoTemporal", datos)).size() > 0;
            if (!enviar)
                error = "Servidor no disponible";
            return enviar;
        };
        // The listing hook is static and so outlives the test object that this lambda captures;
        // TearDown has to clear it.
        TMDOfertas::ListadoOfertaPDF() = [this](qint32 oferta, qint32 cliente, qint32 agente, qint32 responsable,
                                                const QString& impreso, const QString& tipo, const QString& ruta,
                                                QString& error) {
            listado = {QString::number(oferta), QString::number(cliente), QString::number(agente),
                       QString::number(responsable), impreso, tipo};
            progreso.llamadas << "[listado]";
            if (!listar) {
                error = "Selección incorrecta";
                return false;
            }
            // A few bytes are enough, since the tests only look at whether the attachment has
            // content.
            QFile f(ruta);
            return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
        };
    }
    void TearDown() override
    {
        TMDOfertas::ListadoOfertaPDF() = nullptr;
        // GoogleTest runs TearDown even after a skipped SetUp. The saved folder is then still
        // null, and the setting was never changed, so it is left as it is.
        if (!carpetaAnterior.isNull())
            ConfiguracionInicio().CarpetaTemporal = carpetaAnterior;
        OfertasTest::TearDown();
    }
    TMDFacturacion::TResultadoEMail Enviar(int numero, const QString& opciones = {})
    {
        return ofertas->EnviarOfertaPorEMail(numero, opciones, *facturacion);
    }
    // Collects the files left at any depth of the temporary folder; empty subfolders do not count.
    QStringList Restos() const
    {
        QStringList r;
        QDirIterator it(temporal.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        return r;
    }
    QTemporaryDir temporal;
    QString carpetaAnterior, derecho, peticion;
    QStringList listado;
    // By default the whole path succeeds. A test switches off one stage at a time to make it stop
    // there.
    bool permitido = true, listar = true, enviar = true, adjuntoEscrito = false;
    // Progress calls and the marks of the two scripted hooks go into one list, which makes their
    // order visible.
    TProgresoGrabado progreso;
};

TEST_P(EMailOfertaTest, EnviadaConSuPDF)
{
    // The format and document type in the options go to the listing, and Masivo sets the mode of
    // the request. The request itself still says TipoDocumento=Oferta, not the option's text.
    const auto r = Enviar(57, "CodigoImpreso=OF2,TipoDocumento=Oferta E-Mail,SinDialogo,Masivo");
    EXPECT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    EXPECT_EQ(derecho, "Listado de Documento de Oferta");
    EXPECT_EQ(listado, (QStringList{"57", "1", "3", "4", "OF2", "Oferta E-Mail"}));
    EXPECT_TRUE(adjuntoEscrito);
    EXPECT_TRUE(peticion.startsWith("Modo=Masivo\r\nDestinatario=Cliente\r\nCodigoDestinatario=1\r\n"
                                    "Documento=Oferta\r\nTipoDocumento=Oferta\r\nNumeroDocumento=57\r\n"))
        << qPrintable(peticion);
    EXPECT_TRUE(peticion.endsWith("FechaDocumento=10/03/2026")) << qPrintable(peticion);
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
    // Without a format the listing's own default is used.
    ASSERT_TRUE(Enviar(57).Enviado);
    // The last two recorded values are the format and the document type.
    EXPECT_EQ(listado.mid(4), (QStringList{"", ""}));
    EXPECT_TRUE(peticion.startsWith("Modo=Normal\r\n")) << qPrintable(peticion);
}

TEST_P(EMailOfertaTest, LoQueNoSaleSeDiceYNoDejaArchivos)
{
    // Without the right neither the listing nor the e-mail hook is reached, which is why both
    // records stay empty.
    permitido = false;
    auto r = Enviar(57);
    EXPECT_FALSE(r.Enviado);
    EXPECT_TRUE(listado.isEmpty());
    EXPECT_TRUE(peticion.isEmpty());
    permitido = true;
    listar = false;
    r = Enviar(57);
    EXPECT_FALSE(r.Enviado);
    EXPECT_TRUE(r.Motivo.contains("Selección incorrecta")) << qPrintable(r.Motivo);
    EXPECT_TRUE(peticion.isEmpty());
    listar = true;
    // The PDF was written and attached before the send failed, so this path must also delete it.
    enviar = false;
    r = Enviar(57);
    EXPECT_FALSE(r.Enviado);
    EXPECT_TRUE(r.Motivo.contains("Servidor no disponible")) << qPrintable(r.Motivo);
    EXPECT_TRUE(adjuntoEscrito);
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
    // A quote that does not exist, or no listing installed, sends nothing.
    enviar = true;
    // The failed send above filled the request; without clearing it the last check could not tell
    // whether something was sent now.
    peticion.clear();
    EXPECT_FALSE(Enviar(404).Enviado);
    TMDOfertas::ListadoOfertaPDF() = nullptr;
    EXPECT_FALSE(Enviar(57).Enviado);
    EXPECT_TRUE(peticion.isEmpty());
}

TEST_P(EMailOfertaTest, ProgresoCerradoEnCadaCamino)
{
    const QString t = "|Listado de Ofertas|";
    for (const bool ok : {true, false}) {
        // The recorder keeps adding, so the first and last entries belong to this round only after
        // clearing.
        progreso.llamadas.clear();
        permitido = ok;
        Enviar(57);
        ASSERT_FALSE(progreso.llamadas.isEmpty());
        // Even when the right is refused, the progress opens first and closes last; only the send
        // in between is missing.
        EXPECT_EQ(progreso.llamadas.first(), "ON" + t + "Listando...");
        EXPECT_EQ(progreso.llamadas.last(), "OFF" + t);
        EXPECT_EQ(progreso.llamadas.contains("[envío]"), ok);
    }
}

INSTANTIATE_FOR_ENGINES(VisitasOfertaTest);
INSTANTIATE_FOR_ENGINES(EMailOfertaTest);

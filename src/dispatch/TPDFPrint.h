#pragma once

// The page writer of the labels: a document opened with a page size in pixels at 300 dots per inch, filled
// page by page, closed and previewed. The document is a PDF file in the data folder, one page a label.

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QPdfWriter;

enum class TTipoFonte { Normal, Negrito, Italico };

class TPDFPrint {
public:
    // The resolution of the pages: a page of 1500 x 500 pixels is 127 x 42.33 mm.
    static constexpr int kResolucao = 300;

    // The file is written in the folder as "<name>.pdf"; the name is the program's own (letters, digits and
    // "_" are kept, anything else becomes "_").
    TPDFPrint(const std::string& pDocumentName, const std::filesystem::path& pasta);
    ~TPDFPrint();
    TPDFPrint(const TPDFPrint&) = delete;
    TPDFPrint& operator=(const TPDFPrint&) = delete;

    const std::string& NomeArq() const { return FNomeArq; }
    int Pagina() const { return FPagina; }
    const std::string& FonteName() const { return FFonteName; }
    // Margins, stored in pixels; the setters take millimetres.
    double BordaSupInf() const { return FBordaSupInf; }
    double BordaLefRig() const { return FBordaLefRig; }
    void SetBordaSupInf(double milimetros) { FBordaSupInf = MilimeterToPixel(milimetros); }
    void SetBordaLefRig(double milimetros) { FBordaLefRig = MilimeterToPixel(milimetros); }

    double FpageWidth = 0;
    double FpageHeight = 0;

    // Stores the page size and begins the first page.
    void Abrir(double ApageWidth, double ApageHeight);
    void Open();
    // Begins a page.
    void NovaPagina() { NewPage(); }
    void NewPage();

    void ImpL(int Linha, int Coluna, const QString& Texto, TTipoFonte TipoFonte, const QColor& Color, int TamFonte);
    void ImpR(int Linha, int Coluna, const QString& Texto, TTipoFonte TipoFonte, const QColor& Color, int TamFonte);
    void ImpC(int Linha, int Coluna, const QString& Texto, TTipoFonte TipoFonte, const QColor& Color, int TamFonte);
    // The value with the mask's decimals (as "###,##0.###": thousands "." and decimal ","), right-aligned.
    void ImpVal(int ALinha, int AColuna, const QString& AMascara, double AValor, TTipoFonte ATipoFonte,
                const QColor& AColor, int ATamFonte);
    void ImpLinhaH(int ALinha, int AColuna, int ATamanho, const QColor& Color);
    void ImpLinhaV(int ALinha, int AColuna, int ATamanho, const QColor& Color);
    void ImpBox(int ATop, int ABottom, int ALeft, int ARight, int ATamBorda, const QColor& AColor);
    void ImpImage(const QImage& Image, double ATop, double ALeft);
    // A drawing on the current page at (ALeft, ATop), in units of `escala` pixels: what it draws stays as
    // drawn (its texts texts, its images at their own pixels).
    void ImpDesenho(double ATop, double ALeft, double escala, const std::function<void(QPainter&)>& desenho);

    // Ends the document (the file is complete).
    void Fechar() { Close(); }
    void Close();
    // Opens the file with the desktop's viewer. Returns whether a viewer took it: false when the file is
    // missing or no viewer is there (the caller then tells the operator where the file is).
    bool VisualizarPDF() { return Preview(); }
    bool Preview();
    // There is no sharing on this platform.
    void CompartilharPDF() { Share(); }
    void Share() {}

    static QString FileNameToUri(const QString& AFileName);
    // Millimetres to pixels at the default display's 96 pixels per inch.
    static double MilimeterToPixel(double milimetros) { return 96.0 / 25.4 * milimetros; }

    // The file written.
    const std::filesystem::path& Arquivo() const { return arquivo_; }

    // How the preview opens a file, returning whether it was opened; by default the desktop's viewer, and
    // none on the offscreen platform.
    using Visualizador = std::function<bool(const QUrl&)>;
    static void DefineVisualizador(Visualizador visualizador);

private:
    void ImpTexto(int Linha, int Coluna, const QString& Texto, TTipoFonte TipoFonte, const QColor& Color, int TamFonte,
                  int alinhamento);

    std::string FNomeArq;
    int FPagina = 0;
    std::string FFonteName;
    double FBordaSupInf = 0;
    double FBordaLefRig = 0;

    std::filesystem::path arquivo_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
};

#pragma once
// A wizard page that only says something: welcome, ready, done.
#include <QWizardPage>
#include <initializer_list>

class TextPage : public QWizardPage {
 public:
  // pageId: the page's resource number; texts: string ids, one label each.
  TextPage(int pageId, std::initializer_list<unsigned> texts);
};
